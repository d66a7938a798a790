// Boxes of opaque cells in a section, what the occluder raster draws
// (Rendering/OccluderRaster.h): per column, per block of 2 x 2 columns and
// per block of 4 x 4 columns, the tallest run of layers in which every cell
// of the footprint blocks sight. Worked out from the section's opaque cells
// (SectionGroups::opaque) when a frame first asks, not while building: only
// sections in view need them.
//
// Pure: no GL.
#pragma once

#include <cstdint>

namespace kw {

// Footprints of 1, 2 and 4 columns a side.
constexpr int COLUMN_RUN_LEVELS = 3;

struct ColumnRuns {
    // Level L covers blocks of (1 << L) columns a side, (16 >> L) blocks a
    // side; block (bx, bz) is at bx * (16 >> L) + bz. Layers from the
    // section's bottom, lo inclusive, hi exclusive; lo == hi: none.
    uint8_t lo[COLUMN_RUN_LEVELS][256] = {};
    uint8_t hi[COLUMN_RUN_LEVELS][256] = {};

    int blocksPerSide(int level) const { return 16 >> level; }
    int index(int level, int bx, int bz) const { return bx * (16 >> level) + bz; }
};

// From the opaque cells of a 16 x 16 x 16 section: opaque[x][y] has bit z
// set where cell (x, y, z) blocks sight.
void computeColumnRuns(const uint16_t opaque[16][16], ColumnRuns& out);

}  // namespace kw
