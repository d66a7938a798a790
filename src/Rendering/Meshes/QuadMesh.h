// One textured rectangle in window pixels (origin bottom left, as the
// orthographic camera sets it up), white with a given alpha, in a static
// mesh: the HUD's icons and picker areas. The top row of the texture
// region lands on the top edge of the rectangle. Never changes once built.
#pragma once

#include "Framework/Mesh.h"
#include "Rendering/Meshes/CubeVertices.h"

namespace kw {

constexpr int QUAD_MESH_FLOATS = 54;
constexpr float TEXMAP_TEXELS = 256.0f;

// A region of the texture map in texels (the map is 256 on a side).
struct TexelRect {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The six vertices of the rectangle (x, y, width, height) showing tcr.
void buildQuadVertices(const TexCellRect& tcr, int x, int y, int width, int height, float alpha, float* out);

class QuadMesh : public Mesh {
public:
    // Cell (row, column) of the 16 x 16 grid, opaque.
    QuadMesh(int row, int column, int x, int y, int width, int height);
    QuadMesh(const TexelRect& texels, int x, int y, int width, int height, float alpha);
    ~QuadMesh() override;
};

}  // namespace kw
