#include "Rendering/Meshes/FaceMerge.h"

#include <cmath>
#include <cstring>

#include "Rendering/Meshes/FaceGroups.h"

namespace kw {

namespace {

constexpr int CORNERS = 4;
constexpr int MAX_COMPS = 16;

struct LayerGrid {
    int16_t quad[SECTION_LAYERS][SECTION_LAYERS];  // a whole face's quad at row u, place v; -1 none
    uint16_t used[SECTION_LAYERS];                 // bit v of row u: joined into an earlier quad
};

// Where face q lies across the layer, when it is a whole cell face with one
// colour at every corner.
bool wholeFaceCell(const float* f, int comps, int ua, int va, const int32_t origin[3], int& u, int& v) {
    const float* c0 = f;
    const float* c2 = f + 2 * comps;
    const float loU = std::fmin(c0[ua], c2[ua]), hiU = std::fmax(c0[ua], c2[ua]);
    const float loV = std::fmin(c0[va], c2[va]), hiV = std::fmax(c0[va], c2[va]);
    if (hiU - loU != 1.0f || hiV - loV != 1.0f || loU != std::floor(loU) || loV != std::floor(loV)) return false;
    // Colours after the texture pair: one light over the face, or the corners would blend.
    for (int k = 1; k < CORNERS; ++k)
        if (std::memcmp(f + 5, f + k * comps + 5, sizeof(float) * size_t(comps - 5)) != 0) return false;
    u = int(loU) - origin[ua];
    v = int(loV) - origin[va];
    return u >= 0 && u < SECTION_LAYERS && v >= 0 && v < SECTION_LAYERS;
}

// Same texture and colour at every corner: the faces look alike.
bool sameLook(const float* a, const float* b, int comps) {
    for (int k = 0; k < CORNERS; ++k)
        if (std::memcmp(a + k * comps + 3, b + k * comps + 3, sizeof(float) * size_t(comps - 3)) != 0) return false;
    return true;
}

}  // namespace

int mergeLayerFaces(float* floats, int quads, int comps, int axis, const int32_t origin[3], int bandRows) {
    if (quads < 2 || comps < 5 || comps > MAX_COMPS) return quads;
    const int ua = ACROSS_AXES[axis][0], va = ACROSS_AXES[axis][1];
    const int quadFloats = CORNERS * comps;
    LayerGrid grid;
    std::memset(grid.quad, 0xff, sizeof grid.quad);
    std::memset(grid.used, 0, sizeof grid.used);
    // Which faces can join; by quad index, the place of each (u * 16 + v), -1 for none.
    int16_t placeOf[SECTION_LAYERS * SECTION_LAYERS * 6];
    const int tracked =
        quads < int(sizeof placeOf / sizeof placeOf[0]) ? quads : int(sizeof placeOf / sizeof placeOf[0]);
    for (int q = 0; q < quads; ++q) {
        int u = 0, v = 0;
        const bool whole = q < tracked && wholeFaceCell(floats + q * quadFloats, comps, ua, va, origin, u, v);
        if (whole && grid.quad[u][v] < 0) {
            grid.quad[u][v] = int16_t(q);
            placeOf[q] = int16_t(u * SECTION_LAYERS + v);
        } else if (q < tracked) {
            placeOf[q] = -1;
        }
    }
    auto joins = [&](const float* first, int u, int v) {
        const int16_t q = grid.quad[u][v];
        return q >= 0 && !(grid.used[u] >> v & 1u) && sameLook(first, floats + q * quadFloats, comps);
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
        if (grid.used[u] >> v & 1u) continue;
        int w = 1;
        while (v + w < SECTION_LAYERS && joins(src, u, v + w)) ++w;
        const int bandEnd = (u / bandRows + 1) * bandRows;
        int h = 1;
        for (; u + h < bandEnd && u + h < SECTION_LAYERS; ++h) {
            bool row = true;
            for (int j = 0; j < w && row; ++j) row = joins(src, u + h, v + j);
            if (!row) break;
        }
        const uint16_t span = uint16_t(((1u << w) - 1u) << v);
        for (int r = 0; r < h; ++r) grid.used[u + r] |= span;

        // Corners at the far side of the first face move to the far side of the joined quad.
        const float loU = float(origin[ua] + u), loV = float(origin[va] + v);
        float merged[CORNERS * MAX_COMPS];
        std::memcpy(merged, src, sizeof(float) * size_t(quadFloats));
        // The texture's s runs along the edge from corner 1 to 2, t from 0 to 1.
        const float* c0 = src;
        const float* c1 = src + comps;
        const float* c2 = src + 2 * comps;
        const int extentS = c1[ua] != c2[ua] ? h : w;
        const int extentT = c0[ua] != c1[ua] ? h : w;
        // A joined quad's edges pass corners of the quads beside it, which
        // the rasterizer rounds to its own grid: a pixel centre between the
        // edge and such a corner would be covered by neither. Reaching a
        // hair beyond its cells closes those gaps; its texture stays as it was.
        const float reach = w * h > 1 ? JOINED_QUAD_REACH : 0.0f;
        for (int k = 0; k < CORNERS; ++k) {
            float* m = merged + k * comps;
            m[ua] = m[ua] != loU ? loU + float(h) + reach : loU - reach;
            m[va] = m[va] != loV ? loV + float(w) + reach : loV - reach;
            if (m[3] > 0.5f) m[3] += float(extentS - 1);
            if (m[4] > 0.5f) m[4] += float(extentT - 1);
        }
        std::memcpy(dst, merged, sizeof(float) * size_t(quadFloats));
        ++out;
    }
    return out;
}

}  // namespace kw
