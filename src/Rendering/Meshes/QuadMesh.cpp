/*
 * Turns a pixel rectangle and a texture region into two triangles, uploaded once by either
 * constructor; they differ in how the region is given and in the alpha.
 */
#include "Rendering/Meshes/QuadMesh.h"

namespace kw {

void buildQuadVertices(const TexCellRect& tcr, int x, int y, int width, int height, float alpha, float* out) {
    const float x0 = static_cast<float>(x), x1 = static_cast<float>(x + width);
    const float y0 = static_cast<float>(y), y1 = static_cast<float>(y + height);
    // Both triangles run counter-clockwise with y up and share the diagonal from upper left to
    // lower right. The upper edge y1 takes vMin, which keeps the picture upright.
    const float corners[VERTICES_PER_QUAD][4] = {{x0, y1, tcr.uMin, tcr.vMin}, {x0, y0, tcr.uMin, tcr.vMax},
                                                 {x1, y0, tcr.uMax, tcr.vMax}, {x1, y0, tcr.uMax, tcr.vMax},
                                                 {x1, y1, tcr.uMax, tcr.vMin}, {x0, y1, tcr.uMin, tcr.vMin}};
    for (const auto& c : corners) {
        const float vertex[NUM_COMPS] = {c[0], c[1], 0.0f, c[2], c[3], 1.0f, 1.0f, 1.0f, alpha};
        for (float f : vertex) *out++ = f;
    }
}

namespace {
// Scales texels to fractions of the map: left = 64 gives 64 / 256 = 0.25. The edges are used as
// given, without an inset.
TexCellRect texelRect(const TexelRect& t) {
    return {t.left / TEXMAP_TEXELS, t.right / TEXMAP_TEXELS, t.top / TEXMAP_TEXELS, t.bottom / TEXMAP_TEXELS};
}
}  // namespace

QuadMesh::QuadMesh(int row, int column, int x, int y, int width, int height) : Mesh(true) {
    float out[QUAD_MESH_FLOATS];
    buildQuadVertices(texCellRect(row, column), x, y, width, height, 1.0f, out);
    upload(out, QUAD_MESH_FLOATS);
}

QuadMesh::QuadMesh(const TexelRect& texels, int x, int y, int width, int height, float alpha) : Mesh(true) {
    float out[QUAD_MESH_FLOATS];
    buildQuadVertices(texelRect(texels), x, y, width, height, alpha, out);
    upload(out, QUAD_MESH_FLOATS);
}

QuadMesh::~QuadMesh() = default;

}  // namespace kw
