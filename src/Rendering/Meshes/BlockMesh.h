// One textured cube, one textured face, or one untextured cube as a static
// mesh: the held item of the HUD and the selection highlight. The light
// (brightness times the daylight given to the constructor) and the cell are
// baked in; a BlockMesh never changes, whoever wants other light builds a
// new one.
// The vertex work is the pure buildCubeVertices; the constructors upload it.
#pragma once

#include "Framework/Mesh.h"
#include "Rendering/Meshes/CubeVertices.h"

namespace kw {

// Builds the cube's faces (all six, or only `onlyFace` when it is 0..5) into
// out: 324 or 54 floats, returns the count. Faces are shaded by the order in
// which they are emitted: the first two by 0.4, the next two by 0.2, the rest
// not at all; alpha is never shaded.
int buildCubeVertices(const TexCellRect& tcr, float colour, float alpha, int onlyFace, float* out);

class BlockMesh : public Mesh {
public:
    // Cube form: every face shows cell (row, column).
    BlockMesh(int row, int column, float brightness, float daylight);
    // Flat sprite form: the single face starting at float `face` of the
    // 24-corner array (36 per face; callers pass 0, the +z face).
    BlockMesh(int row, int column, float alpha, int face, float brightness, float daylight);
    // Untextured form, drawn with texturing off.
    BlockMesh(float alpha, float daylight);
    ~BlockMesh() override;

    float getBrightness() const { return brightness; }

private:
    void buildCube(const TexCellRect& tcr, float alpha, int onlyFace, float daylight);

    float brightness;
};

}  // namespace kw
