#include <gtest/gtest.h>

#include <cstdint>

#include "Rendering/Meshes/SightRow.h"

using namespace kw;

// The row compare against the block table for every value in every lane,
// beside neighbours of every other kind.
TEST(SightRow, AgreesWithTheBlockTableForEveryValueAndLane) {
    for (int v = 0; v < 256; ++v) {
        for (int lane = 0; lane < 16; ++lane) {
            uint8_t row[16];
            for (int z = 0; z < 16; ++z) row[z] = uint8_t((v + 37 * z + 11 * lane) & 0xFF);
            row[lane] = uint8_t(v);
            const uint16_t bits = openCells(row);
            for (int z = 0; z < 16; ++z) {
                ASSERT_EQ(((bits >> z) & 1u) != 0, !blockRow(row[z]).blocksSight)
                    << "value " << int(row[z]) << " in lane " << z;
            }
        }
    }
}
