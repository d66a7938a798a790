#include "Rendering/Meshes/FaceMerge.h"

#include <cmath>
#include <cstring>

#include "Rendering/Meshes/FaceGroups.h"

namespace kw {

namespace {

constexpr int CORNERS = 4;
constexpr int MAX_COMPS = 16;

struct LayerGrid {
    int16_t quad[SECTION_LAYERS][SECTION_LAYERS];  // the whole face at row u, place v, where free has the bit
    uint16_t free[SECTION_LAYERS];                 // bit v of row u: a whole face not yet joined
};

// The n floats from a and from b hold the same values.
inline bool sameFloats(const float* a, const float* b, int n) {
    bool same = true;
    for (int i = 0; i < n; ++i) same = same && a[i] == b[i];
    return same;
}

// Where face q lies across the layer, when it is a whole cell face with one
// colour at every corner.
template <int FIXED>
bool wholeFaceCell(const float* f, int runtimeComps, int ua, int va, const int32_t origin[3], int& u, int& v) {
    const int comps = FIXED ? FIXED : runtimeComps;
    const float* c0 = f;
    const float* c2 = f + 2 * comps;
    const float loU = c0[ua] < c2[ua] ? c0[ua] : c2[ua], hiU = c0[ua] < c2[ua] ? c2[ua] : c0[ua];
    const float loV = c0[va] < c2[va] ? c0[va] : c2[va], hiV = c0[va] < c2[va] ? c2[va] : c0[va];
    if (hiU - loU != 1.0f || hiV - loV != 1.0f || loU != std::floor(loU) || loV != std::floor(loV)) return false;
    // Colours after the texture pair: one light over the face, or the corners would blend.
    for (int k = 1; k < CORNERS; ++k)
        if (!sameFloats(f + 5, f + k * comps + 5, comps - 5)) return false;
    u = int(loU) - origin[ua];
    v = int(loV) - origin[va];
    return u >= 0 && u < SECTION_LAYERS && v >= 0 && v < SECTION_LAYERS;
}

// Same texture and colour at every corner: the faces look alike. Both are
// whole faces (wholeFaceCell), each with one colour at all four corners.
template <int FIXED>
bool sameLook(const float* a, const float* b, int runtimeComps) {
    const int comps = FIXED ? FIXED : runtimeComps;
    if (!sameFloats(a + 3, b + 3, comps - 3)) return false;
    for (int k = 1; k < CORNERS; ++k)
        if (!sameFloats(a + k * comps + 3, b + k * comps + 3, 2)) return false;
    return true;
}

// FIXED: the vertex width known when compiling (the section vertex's), or 0.
template <int FIXED>
int mergeFaces(float* floats, int quads, int runtimeComps, int axis, const int32_t origin[3], int bandRows) {
    const int comps = FIXED ? FIXED : runtimeComps;
    const int ua = ACROSS_AXES[axis][0], va = ACROSS_AXES[axis][1];
    const int quadFloats = CORNERS * comps;
    LayerGrid grid;
    std::memset(grid.free, 0, sizeof grid.free);
    // Which faces can join; by quad index, the place of each (u * 16 + v), -1 for none.
    int16_t placeOf[SECTION_LAYERS * SECTION_LAYERS * 6];
    const int tracked =
        quads < int(sizeof placeOf / sizeof placeOf[0]) ? quads : int(sizeof placeOf / sizeof placeOf[0]);
    for (int q = 0; q < quads; ++q) {
        int u = 0, v = 0;
        const bool whole = q < tracked && wholeFaceCell<FIXED>(floats + q * quadFloats, comps, ua, va, origin, u, v);
        if (whole && !(grid.free[u] >> v & 1u)) {
            grid.quad[u][v] = int16_t(q);
            grid.free[u] = uint16_t(grid.free[u] | 1u << v);
            placeOf[q] = int16_t(u * SECTION_LAYERS + v);
        } else if (q < tracked) {
            placeOf[q] = -1;
        }
    }
    auto joins = [&](const float* first, int u, int v) {
        return (grid.free[u] >> v & 1u) && sameLook<FIXED>(first, floats + grid.quad[u][v] * quadFloats, comps);
    };

    int out = 0;
    for (int q = 0; q < quads; ++q) {
        float* src = floats + q * quadFloats;
        float* dst = floats + out * quadFloats;
        const int place = q < tracked ? placeOf[q] : -1;
        if (place < 0) {
            if (dst != src) std::memmove(dst, src, sizeof(float) * size_t(quadFloats));
            ++out;
            continue;
        }
        const int u = place / SECTION_LAYERS, v = place % SECTION_LAYERS;
        if (!(grid.free[u] >> v & 1u)) continue;
        int w = 1;
        while (v + w < SECTION_LAYERS && joins(src, u, v + w)) ++w;
        const int bandEnd = u - u % bandRows + bandRows;
        int h = 1;
        for (; u + h < bandEnd && u + h < SECTION_LAYERS; ++h) {
            bool row = true;
            for (int j = 0; j < w && row; ++j) row = joins(src, u + h, v + j);
            if (!row) break;
        }
        const uint16_t span = uint16_t(((1u << w) - 1u) << v);
        for (int r = 0; r < h; ++r) grid.free[u + r] = uint16_t(grid.free[u + r] & ~span);

        if (w * h > 1) {
            // Corners at the far side of the first face move to the far
            // side of the joined quad, in place: the face is not looked at
            // again. The texture's s runs along the edge from corner 1 to
            // 2, t from 0 to 1.
            const float loU = float(origin[ua] + u), loV = float(origin[va] + v);
            const float* c0 = src;
            const float* c1 = src + comps;
            const float* c2 = src + 2 * comps;
            const int extentS = c1[ua] != c2[ua] ? h : w;
            const int extentT = c0[ua] != c1[ua] ? h : w;
            // A joined quad's edges pass corners of the quads beside it,
            // which the rasterizer rounds to its own grid: a pixel centre
            // between the edge and such a corner would be covered by
            // neither. Reaching a hair beyond its cells closes those gaps;
            // its texture stays as it was.
            for (int k = 0; k < CORNERS; ++k) {
                float* m = src + k * comps;
                m[ua] = m[ua] != loU ? loU + float(h) + JOINED_QUAD_REACH : loU - JOINED_QUAD_REACH;
                m[va] = m[va] != loV ? loV + float(w) + JOINED_QUAD_REACH : loV - JOINED_QUAD_REACH;
                if (m[3] > 0.5f) m[3] += float(extentS - 1);
                if (m[4] > 0.5f) m[4] += float(extentT - 1);
            }
        }
        if (dst != src) std::memmove(dst, src, sizeof(float) * size_t(quadFloats));
        ++out;
    }
    return out;
}

}  // namespace

int mergeLayerFaces(float* floats, int quads, int comps, int axis, const int32_t origin[3], int bandRows) {
    if (quads < 2 || comps < 5 || comps > MAX_COMPS) return quads;
    // Compiled for the section vertex's width, the copies and comparisons are a few moves each.
    if (comps == SECTION_VERTEX_FLOATS)
        return mergeFaces<SECTION_VERTEX_FLOATS>(floats, quads, comps, axis, origin, bandRows);
    return mergeFaces<0>(floats, quads, comps, axis, origin, bandRows);
}

}  // namespace kw
