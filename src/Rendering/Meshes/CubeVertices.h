// The unit-cube tables and the small vertex builders every box-shaped thing
// in the world is made of, plus the texture map's cell layout: which cell of
// the 16 x 16 grid each block value and entity shows. Pure arithmetic into
// caller-provided arrays; no GL and no terrain access. Chunk sections, block
// meshes, entity batches, animals and picking build on it.
#pragma once

#include <cstdint>
#include <vector>

#include "World/BlockTable.h"
#include "World/Entity.h"

namespace kw {

// The world vertex: position x y z, texture u v, colour r g b a.
constexpr int NUM_COMPS = 9;
constexpr int VERTICES_PER_QUAD = 6;
constexpr int FACES_PER_BOX = 6;
constexpr int CORNERS_PER_FACE = 4;
constexpr int CUBE_CORNER_COUNT = FACES_PER_BOX * CORNERS_PER_FACE;
// One whole box: 36 vertices.
constexpr int BOX_FLOATS = FACES_PER_BOX * VERTICES_PER_QUAD * NUM_COMPS;
constexpr int BLOCK_VERTEX_FLOATS = CUBE_CORNER_COUNT * NUM_COMPS;  // fillBlockVertices
constexpr int FACE_CORNER_FLOATS = CUBE_CORNER_COUNT * 5;           // fillFaceCorners
constexpr int PICK_QUAD_FLOATS = VERTICES_PER_QUAD * 3;

// Four corners per face, faces in face-index order (+z, -z, -x, +x, bottom,
// top). Seen from outside they run counter-clockwise from the corner the
// texture's top-left lands on.
extern const float CUBE_CORNERS[CUBE_CORNER_COUNT * 3];
// The same with 1 replaced by 0.99: a point on these triangles truncates to
// the block's own cell, which picking relies on.
extern const float PICK_CORNERS[CUBE_CORNER_COUNT * 3];

// A face is emitted as the triangles (0, 1, 2) and (2, 3, 0) of its corners.
constexpr int QUAD_CORNER_ORDER[VERTICES_PER_QUAD] = {0, 1, 2, 2, 3, 0};

// A cell of the texture map: row 0 is the image's top row. Which cell a
// block's faces show is the block table's.
using TexCell = MapCell;

// A cell's texture rectangle.
struct TexCellRect {
    float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
};

inline TexCellRect texCellRect(int row, int column) {
    return {column / 16.0f, (column + 1) / 16.0f, row / 16.0f, (row + 1) / 16.0f};
}
inline TexCellRect texCellRect(const TexCell& c) { return texCellRect(c.row, c.column); }
// World faces keep their coordinates this far inside the cell's edges: a
// coordinate interpolated across a face lands a hair beyond its corners now
// and then, and with nearest-texel sampling that shows a texel of the
// neighbouring cell as a stray dot along the face's edge. A 256th of a
// texel moves no texel visibly.
constexpr float CELL_INSET = 1.0f / 65536.0f;
inline TexCellRect insetCellRect(const TexCell& c) {
    const TexCellRect r = texCellRect(c);
    return {r.uMin + CELL_INSET, r.uMax - CELL_INSET, r.vMin + CELL_INSET, r.vMax - CELL_INSET};
}
// Texture corner k of a face: (uMin, vMin), (uMin, vMax), (uMax, vMax), (uMax, vMin).
inline void texCorner(const TexCellRect& tcr, int k, float& u, float& v) {
    u = (k == 2 || k == 3) ? tcr.uMax : tcr.uMin;
    v = (k == 1 || k == 2) ? tcr.vMax : tcr.vMin;
}

// --- which cell shows what ---
// Entity types 0..4 (wall sprite, light, glass, standing sprites).
TexCell entityCell(int32_t type);
TexCell doorCell(bool upperHalf);
// Rail shapes 1..5; any other shape is a straight rail.
TexCell railCell(int shape);
// Particle tile t of a burst: (t / 8, t mod 8).
TexCell tileCell(int tile);

// --- builders ---
// 24 corners x 9 floats: CUBE_CORNERS moved by (ox, oy, oz), texture corner
// (k mod 4) of tcr, one colour.
void fillBlockVertices(float ox, float oy, float oz, const TexCellRect& tcr, float r, float g, float b, float a,
                       float* out);
// 24 corners x 5 floats (position, texture); the caller adds the colour.
void fillFaceCorners(float ox, float oy, float oz, const TexCellRect& tcr, float* out);
// Three vertices of a box face at out[k], returns k + 27. Positions are
// (corner - centre) * scale + offset, centre 0.5 when centred, offset
// optional (null = none); colour (brightness, brightness, brightness, 1).
int addBoxTriangle(int face, int i0, int i1, int i2, float* out, int k, const TexCell& cell, float scale, bool centred,
                   const float* offset, float brightness);
// A whole box (BOX_FLOATS floats): one cell for every face (cellCount 1) or
// one per face in face order (cellCount 6). Any other count is a programming
// error and writes nothing. Returns the floats written.
int fillBoxVertices(const TexCell* lcells, int cellCount, float* out, float scale, bool centred, float brightness);

// --- picking ---
int countVisibleFaces(const VisibleFaces& vfaces);
// Positions only, two triangles per visible face, appended in the order
// -x, +x, +z, -z, bottom, top.
std::vector<float> buildPickTriangles(int x, int y, int z, const VisibleFaces& vfaces);
// Corners 0, 1, 2, 2, 3, 0 of face `face` of PICK_CORNERS moved to the block,
// written at out[k]; returns k + 18.
int addPickQuad(int face, int k, int x, int y, int z, float* out);

}  // namespace kw
