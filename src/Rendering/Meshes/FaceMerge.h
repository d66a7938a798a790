// Joins neighbouring cube faces of one cell layer into larger quads: fewer
// triangles for the same surface. Two faces join when they are whole cell
// faces lying side by side and every corner carries the same texture
// coordinates and colour (same block look, same light, no glow across
// them), so a joined quad shows what its faces showed. Its texture
// coordinates grow with it, in cells: the texture repeats once per cell
// (the section texture, Framework/Texture.h).
//
// The faces come row by row along the layer's first across axis (see
// SectionGroups); joined quads stay inside a band of `bandRows` rows and
// keep that order, each where its first face was. Faces of other shapes
// (fences) are kept as they are. Pure: floats in place, no GL.
#pragma once

#include <cstdint>

namespace kw {

// How far a joined quad reaches beyond its cells on every side, in cells:
// enough to cover the rasterizer's rounding of a neighbour's corner (a
// 256th of a pixel) up to the fog's end, and a fraction of a pixel near
// the eye.
constexpr float JOINED_QUAD_REACH = 1.0f / 1024.0f;

// The width of the section vertex (SectionBuilder.h), which joins fastest.
constexpr int SECTION_VERTEX_FLOATS = 10;

// `floats` holds `quads` faces of the layer of axis `axis` (0 x, 1 y, 2 z),
// four corners of `comps` floats each: position x y z, then texture s t
// (cell units, a face's running from just above 0 to just below 1), then the
// rest (compared, kept). `origin` is the section's lowest cell. Returns the
// quads left, written from the start of `floats`.
int mergeLayerFaces(float* floats, int quads, int comps, int axis, const int32_t origin[3], int bandRows);

}  // namespace kw
