/*
 * Keeps the joined opaque runs of each added chunk's 4 x 4 column blocks in one world-wide grid,
 * stamped so that forEachBox skips blocks not added since the last clear.
 */
#include "Rendering/OccluderColumns.h"

namespace kw {

OccluderColumns::OccluderColumns()
    : cells(size_t(GRID) * GRID), tops(size_t(GRID / (SECTION_SIZE / BLOCK)) * (GRID / (SECTION_SIZE / BLOCK))) {}

void OccluderColumns::clear() {
    // A new stamp forgets every chunk without touching the grid.
    if (++stamp == 0) {
        // After the counter wraps, old stamps could match again, and 0 marks blocks never added.
        for (Runs& r : cells) r.stamp = 0;
        stamp = 1;
    }
}

// join dereferences all four section pointers, so none may be null.
void OccluderColumns::addChunk(int i, int j, const ColumnRuns* const sections[SECTIONS]) {
    constexpr int BLOCKS = SECTION_SIZE / BLOCK;
    constexpr int LEVEL = 2;  // blocks of 4 x 4
    static_assert(1 << LEVEL == BLOCK, "the blocks are ColumnRuns' level 2");
    int top = 0;
    for (int bx = 0; bx < BLOCKS; ++bx)
        for (int bz = 0; bz < BLOCKS; ++bz) {
            Runs& r = cells[size_t(i * BLOCKS + bx) * GRID + size_t(j * BLOCKS + bz)];
            r.stamp = stamp;
            join(sections, LEVEL, bx * BLOCKS + bz, r);
            // Runs ascend, so the last ends highest; without runs top stays 0.
            if (r.count > 0 && r.hi[r.count - 1] > top) top = r.hi[r.count - 1];
        }
    tops[size_t(i) * (GRID / BLOCKS) + size_t(j)] = uint8_t(top);
}

}  // namespace kw
