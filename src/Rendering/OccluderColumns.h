// The occluder boxes of a frame, from the chunks in view: up each
// footprint's column, the runs of opaque layers its sections hold
// (Meshes/ColumnRuns.h), joined where one section's run meets the next
// one's. Every chunk gives its blocks of 4 x 4 columns and, across every
// seam between two neighbouring blocks, the box over both footprints
// through the layers opaque in both: the occluder raster counts a box on a
// pixel only when the pixel lies wholly inside it (OccluderRaster.h), and
// seen along an axis the seams between the blocks of a hill line up on one
// column of pixels. Chunks near the eye, large on the screen, also give
// their single columns or blocks of 2 x 2, which follow a hill's top more
// closely.
//
// Every box holds opaque cells only. Pure: no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Core/Vec.h"
#include "Rendering/Meshes/ColumnRuns.h"

namespace kw {

class OccluderColumns {
public:
    static constexpr int SECTION_SIZE = 16;                 // cells along each axis of a section
    static constexpr int SECTIONS = 4;                      // sections up a chunk
    static constexpr int BLOCK = 4;                         // columns along x and z of a block
    static constexpr int GRID = 16 * SECTION_SIZE / BLOCK;  // blocks along x and z of the world
    static constexpr int MAX_RUNS = SECTIONS;               // one per section at most

    OccluderColumns();
    // Forgets every chunk.
    void clear();
    // The blocks of chunk (i, j) from its sections' runs, lowest first.
    void addChunk(int i, int j, const ColumnRuns* const sections[SECTIONS]);
    // The top of the highest run of chunk (i, j), as last added.
    int top(int i, int j) const { return tops[size_t(i) * (GRID / (SECTION_SIZE / BLOCK)) + size_t(j)]; }
    // The boxes of chunk (i, j): its blocks' runs and the seams to its
    // blocks' +x and +z neighbours that were added (in its chunk or the
    // next). Calls box(lo, hi) for each, world coordinates.
    template <typename F>
    void forEachBox(int i, int j, F&& box) const;
    // The runs of the blocks of (1 << level) columns a side of chunk (i, j).
    template <typename F>
    static void forEachFineBox(int i, int j, const ColumnRuns* const sections[SECTIONS], int level, F&& box);

private:
    struct Runs {
        uint32_t stamp = 0;  // added since the last clear when it equals the current stamp
        uint8_t count = 0;
        uint8_t lo[MAX_RUNS] = {}, hi[MAX_RUNS] = {};
    };
    // The runs of footprint k of a level, joined up the sections.
    static void join(const ColumnRuns* const sections[SECTIONS], int level, int k, Runs& r);
    const Runs& at(int x, int z) const { return cells[size_t(x) * GRID + size_t(z)]; }
    bool present(int x, int z) const { return x < GRID && z < GRID && at(x, z).stamp == stamp; }

    std::vector<Runs> cells;
    std::vector<uint8_t> tops;
    uint32_t stamp = 1;
};

inline void OccluderColumns::join(const ColumnRuns* const sections[SECTIONS], int level, int k, Runs& r) {
    r.count = 0;
    for (int s = 0; s < SECTIONS; ++s) {
        const ColumnRuns& c = *sections[s];
        if (c.lo[level][k] >= c.hi[level][k]) continue;
        const int lo = s * SECTION_SIZE + c.lo[level][k], hi = s * SECTION_SIZE + c.hi[level][k];
        if (r.count > 0 && r.hi[r.count - 1] == lo) {
            r.hi[r.count - 1] = uint8_t(hi);
        } else {
            r.lo[r.count] = uint8_t(lo);
            r.hi[r.count] = uint8_t(hi);
            ++r.count;
        }
    }
}

template <typename F>
void OccluderColumns::forEachBox(int i, int j, F&& box) const {
    constexpr int BLOCKS = SECTION_SIZE / BLOCK;
    for (int bx = 0; bx < BLOCKS; ++bx)
        for (int bz = 0; bz < BLOCKS; ++bz) {
            const int x = i * BLOCKS + bx, z = j * BLOCKS + bz;
            if (!present(x, z)) continue;
            const Runs& r = at(x, z);
            const float x0 = float(x * BLOCK), z0 = float(z * BLOCK);
            for (int k = 0; k < r.count; ++k)
                box(Vec3(x0, float(r.lo[k]), z0), Vec3(x0 + float(BLOCK), float(r.hi[k]), z0 + float(BLOCK)));
            // Over the seams to the +x and +z neighbours: the layers opaque in both.
            for (int side = 0; side < 2; ++side) {
                const int nx = x + (side == 0 ? 1 : 0), nz = z + (side == 1 ? 1 : 0);
                if (!present(nx, nz)) continue;
                const Runs& n = at(nx, nz);
                const float x1 = float((nx + 1) * BLOCK), z1 = float((nz + 1) * BLOCK);
                for (int a = 0; a < r.count; ++a)
                    for (int b = 0; b < n.count; ++b) {
                        const int lo = r.lo[a] > n.lo[b] ? r.lo[a] : n.lo[b];
                        const int hi = r.hi[a] < n.hi[b] ? r.hi[a] : n.hi[b];
                        if (lo < hi) box(Vec3(x0, float(lo), z0), Vec3(x1, float(hi), z1));
                    }
            }
        }
}

template <typename F>
void OccluderColumns::forEachFineBox(int i, int j, const ColumnRuns* const sections[SECTIONS], int level, F&& box) {
    const int n = SECTION_SIZE >> level, size = 1 << level;
    Runs runs[SECTION_SIZE][SECTION_SIZE];
    bool used[SECTION_SIZE][SECTION_SIZE] = {};
    for (int bx = 0; bx < n; ++bx)
        for (int bz = 0; bz < n; ++bz) join(sections, level, bx * n + bz, runs[bx][bz]);
    auto same = [](const Runs& a, const Runs& b) {
        if (a.count != b.count) return false;
        for (int k = 0; k < a.count; ++k)
            if (a.lo[k] != b.lo[k] || a.hi[k] != b.hi[k]) return false;
        return true;
    };
    // Footprints with the same runs side by side make one box: along z
    // first, then along x while the whole stretch matches.
    for (int bx = 0; bx < n; ++bx)
        for (int bz = 0; bz < n; ++bz) {
            if (used[bx][bz] || runs[bx][bz].count == 0) continue;
            const Runs& r = runs[bx][bz];
            int ez = bz + 1;
            while (ez < n && !used[bx][ez] && same(runs[bx][ez], r)) ++ez;
            int ex = bx + 1;
            for (; ex < n; ++ex) {
                bool all = true;
                for (int z = bz; z < ez && all; ++z) all = !used[ex][z] && same(runs[ex][z], r);
                if (!all) break;
            }
            for (int x = bx; x < ex; ++x)
                for (int z = bz; z < ez; ++z) used[x][z] = true;
            const float x0 = float(i * SECTION_SIZE + bx * size), z0 = float(j * SECTION_SIZE + bz * size);
            const float x1 = float(i * SECTION_SIZE + ex * size), z1 = float(j * SECTION_SIZE + ez * size);
            for (int k = 0; k < r.count; ++k) box(Vec3(x0, float(r.lo[k]), z0), Vec3(x1, float(r.hi[k]), z1));
        }
}

}  // namespace kw
