// A section's faces grouped by the way they face, one group per face index
// (+z, -z, -x, +x, bottom, top), and which of them can face a camera. A face
// lying in the plane p of its axis faces the camera only when the eye is on
// its outer side of p. Inside a group the faces are sorted into the 16 cell
// layers along the group's axis, so the faces that can face the eye are one
// run of whole layers: the layers below the eye for faces turned up the
// axis, those above it for the others. Each group also remembers the plane
// nearest to the eye's possible side (the lowest for +x, +y and +z faces,
// the highest for the others), cubes and fences alike. Pure: no GL.
#pragma once

#include <cmath>
#include <cstdint>

#include "Core/Vec.h"
#include "Rendering/Meshes/SectionConnectivity.h"
#include "World/Entity.h"

namespace kw {

// Cells of a section along each axis: 16 wide, 16 deep and 16 high.
constexpr int SECTION_LAYERS = 16;
// Each layer's faces in bands of rows, for telling hidden parts of a layer.
constexpr int LAYER_BANDS = 4;
constexpr int LAYER_BAND_ROWS = SECTION_LAYERS / LAYER_BANDS;

struct SectionGroups {
    float plane[FACE_COUNT] = {};  // the group's outermost-reaching plane (see above)
    // Layer l of group g (cells at origin + l along the group's axis) holds
    // the vertices layerStart[g][l] <= v < layerStart[g][l + 1].
    int32_t layerStart[FACE_COUNT][SECTION_LAYERS + 1] = {};
    int32_t origin[3] = {};  // the section's lowest cell: x, y, z
    // The box around every cell with faces (lo inclusive, hi exclusive); empty
    // (lo = hi) when the section has none.
    int32_t lo[3] = {};
    int32_t hi[3] = {};
    // Bit facePairBit(a, b) set: faces a and b of the section see each other
    // through its open cells (SectionConnectivity.h). Every pair for a
    // section the grid's edge cuts, which is never measured.
    uint16_t connectivity = 0x7FFF;
    // Its cells that block sight, bit z of opaque[x][y] for the cell at
    // origin + (x, y, z) (SectionConnectivity.h); none for a section the
    // grid's edge cuts.
    uint16_t opaque[SECTION_LAYERS][SECTION_LAYERS] = {};
    // Per block of 4 x 4 columns (x, z from origin, in blocks): the layers
    // from origin that hold cells with faces, lo inclusive, hi exclusive
    // (lo >= hi: none). Finer than the box above, for telling hidden ones.
    uint8_t blockLo[4][4] = {};
    uint8_t blockHi[4][4] = {};
    // Per group and layer, which cells across the layer hold its faces. The
    // faces come row by row along the first of the two other axes (x before
    // y before z): bit u of layerRows is set when row u holds a face. Band
    // b holds rows LAYER_BAND_ROWS * b onwards; per band, where its vertices
    // start (counted from the layer's first) and bit v of bandAcross when
    // one of its faces lies at v along the second axis. Set and read only
    // for layers with faces: a build leaves the others' as they were, since
    // clearing them would cost it more than the rest of the bookkeeping.
    uint16_t layerRows[FACE_COUNT][SECTION_LAYERS];
    uint16_t bandStart[FACE_COUNT][SECTION_LAYERS][LAYER_BANDS];
    uint16_t bandAcross[FACE_COUNT][SECTION_LAYERS][LAYER_BANDS];

    // The group's first vertex, and how many it has (0 for an empty group).
    int32_t first(int g) const { return layerStart[g][0]; }
    int32_t count(int g) const { return layerStart[g][SECTION_LAYERS] - layerStart[g][0]; }
};

// Axis of the faces of a group: 0 x, 1 y, 2 z; and whether they face up the axis.
constexpr int GROUP_AXIS[FACE_COUNT] = {2, 2, 0, 0, 1, 1};
constexpr bool GROUP_FACES_UP[FACE_COUNT] = {true, false, false, true, false, true};

// The other two axes of a group's axis, in order.
constexpr int ACROSS_AXES[3][2] = {{1, 2}, {0, 2}, {0, 1}};

// The cells holding the faces of layer l of group g (a layer with faces),
// of band b or, for b = -1, of the whole layer: lo and hi (exclusive) along
// the first and then the second of the two other axes, from the origin.
inline void layerCells(const SectionGroups& groups, int g, int l, int b, int lo[2], int hi[2]) {
    unsigned rows = groups.layerRows[g][l], across = 0;
    if (b < 0) {
        for (int k = 0; k < LAYER_BANDS; ++k) across |= groups.bandAcross[g][l][k];
    } else {
        rows &= ((1u << LAYER_BAND_ROWS) - 1) << (b * LAYER_BAND_ROWS);
        across = groups.bandAcross[g][l][b];
    }
    const unsigned masks[2] = {rows, across};
    for (int k = 0; k < 2; ++k) {
        if (masks[k] == 0) {
            lo[k] = hi[k] = 0;
        } else {
            lo[k] = __builtin_ctz(masks[k]);
            hi[k] = 32 - __builtin_clz(masks[k]);
        }
    }
}

// Whether group g has faces and can hold one turned towards the eye. A face
// seen exactly edge-on shows nothing, so an eye on a group's plane skips it.
inline bool groupCanFace(const SectionGroups& groups, int g, const Vec3& eye) {
    if (groups.count(g) == 0) return false;
    const float e = eye[GROUP_AXIS[g]];
    return GROUP_FACES_UP[g] ? e > groups.plane[g] : e < groups.plane[g];
}

// Bit g set: groupCanFace(groups, g, eye).
inline unsigned facingGroups(const SectionGroups& groups, const Vec3& eye) {
    unsigned mask = 0;
    for (int g = 0; g < FACE_COUNT; ++g)
        if (groupCanFace(groups, g, eye)) mask |= 1u << g;
    return mask;
}

struct VertexRange {
    int32_t first = 0;
    int32_t count = 0;
};

// The vertices of group g that can face the eye. A cell's faces turned up
// the axis lie in its upper half (cubes at c + 1, fence parts from c + 0.7),
// the others in its lower half (c, fence parts up to c + 0.3, arm bottoms at
// c + 0.5), so a layer c is sent when the eye lies beyond c + 0.5 on the
// faces' side. Empty when the whole group faces away (groupCanFace).
inline bool facingLayers(const SectionGroups& groups, int g, const Vec3& eye, int& begin, int& end) {
    begin = end = 0;
    if (!groupCanFace(groups, g, eye)) return false;
    const int axis = GROUP_AXIS[g];
    // Eye position in layers past the middle of layer 0, clamped so that any
    // float (far away, infinite) gives a layer index.
    float t = eye[axis] - float(groups.origin[axis]) - 0.5f;
    t = std::fmax(-1.0f, std::fmin(t, float(SECTION_LAYERS) + 1.0f));
    begin = 0;
    end = SECTION_LAYERS;
    if (GROUP_FACES_UP[g]) {
        end = int(std::ceil(t));  // layers l < t
        if (end < 0) end = 0;
        if (end > SECTION_LAYERS) end = SECTION_LAYERS;
    } else {
        begin = int(std::floor(t)) + 1;  // layers l > t
        if (begin < 0) begin = 0;
        if (begin > SECTION_LAYERS) begin = SECTION_LAYERS;
    }
    return begin < end;
}

inline VertexRange facingRange(const SectionGroups& groups, int g, const Vec3& eye) {
    VertexRange range;
    int begin, end;
    if (!facingLayers(groups, g, eye, begin, end)) return range;
    range.first = groups.layerStart[g][begin];
    range.count = groups.layerStart[g][end] - range.first;
    if (range.count < 0) range.count = 0;
    return range;
}

// Appends the range first..first + count to the `runs` ranges so far,
// joined to the last when it follows on from it.
inline void appendRun(int32_t firsts[], int32_t counts[], int& runs, int32_t first, int32_t count) {
    if (runs > 0 && firsts[runs - 1] + counts[runs - 1] == first) {
        counts[runs - 1] += count;
    } else {
        firsts[runs] = first;
        counts[runs++] = count;
    }
}

// Every group's facing vertices (or, without culling, every vertex) as
// ranges, neighbours joined into one; returns how many, at most FACE_COUNT.
inline int facingRuns(const SectionGroups& groups, const Vec3& eye, bool cull, int32_t firsts[FACE_COUNT],
                      int32_t counts[FACE_COUNT]) {
    int runs = 0;
    for (int g = 0; g < FACE_COUNT; ++g) {
        VertexRange r;
        if (cull) {
            r = facingRange(groups, g, eye);
        } else {
            r.first = groups.first(g);
            r.count = groups.count(g);
        }
        if (r.count > 0) appendRun(firsts, counts, runs, r.first, r.count);
    }
    return runs;
}

}  // namespace kw
