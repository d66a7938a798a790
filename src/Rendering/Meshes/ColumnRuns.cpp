#include "Rendering/Meshes/ColumnRuns.h"

namespace kw {

namespace {

// The tallest run of set bits of a 16-bit mask: lo inclusive, hi exclusive.
void tallestRun(uint32_t bits, uint8_t& lo, uint8_t& hi) {
    int best = 0, bestLo = 0;
    while (bits != 0) {
        const int start = __builtin_ctz(bits);
        // bits holds 16 layers, so the run ends at bit 16 at the latest.
        const uint32_t shifted = (bits >> start) & 0xFFFFu;
        const int length = __builtin_ctz(~shifted);
        if (length > best) {
            best = length;
            bestLo = start;
        }
        bits &= ~uint32_t(((uint64_t(1) << length) - 1u) << start);
    }
    lo = uint8_t(bestLo);
    hi = uint8_t(bestLo + best);
}

}  // namespace

void computeColumnRuns(const uint16_t opaque[16][16], ColumnRuns& out) {
    // Most sections are all air or all stone: every footprint the same.
    uint32_t any = 0, all = 0xFFFFu;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
            any |= opaque[x][y];
            all &= opaque[x][y];
        }
    if (any == 0 || all == 0xFFFFu) {
        const uint8_t hi = any == 0 ? 0 : 16;
        for (int level = 0; level < COLUMN_RUN_LEVELS; ++level)
            for (int k = 0; k < 256; ++k) {
                out.lo[level][k] = 0;
                out.hi[level][k] = hi;
            }
        return;
    }
    // Per column (x, z): bit y set where the cell blocks sight.
    uint32_t column[16][16] = {};
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            for (uint32_t row = opaque[x][y]; row != 0; row &= row - 1) column[x][__builtin_ctz(row)] |= 1u << y;
    for (int level = 0; level < COLUMN_RUN_LEVELS; ++level) {
        const int n = out.blocksPerSide(level);
        for (int bx = 0; bx < n; ++bx)
            for (int bz = 0; bz < n; ++bz) {
                const int i = out.index(level, bx, bz);
                tallestRun(column[bx][bz], out.lo[level][i], out.hi[level][i]);
            }
        // The next level's blocks: the layers opaque in all four of their quarters, in place.
        for (int bx = 0; bx < n / 2; ++bx)
            for (int bz = 0; bz < n / 2; ++bz)
                column[bx][bz] = column[2 * bx][2 * bz] & column[2 * bx + 1][2 * bz] & column[2 * bx][2 * bz + 1] &
                                 column[2 * bx + 1][2 * bz + 1];
    }
}

}  // namespace kw
