/*
 * Holds the block table to a second description of all 256 cell values, kept here by hand so that
 * a change to a table row shows up as a failed comparison. One test walks each value through
 * expectedFor() and compares it with blockRow(); the others check the atlas cell picked for a face
 * and the names of the rows. The table is only read, so the tests share no changing state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "World/BlockTable.h"
#include "World/Items.h"

using namespace kw;

namespace {

// What each value meant before the table, written out by hand: the table
// must not change how any stored world looks or behaves.
struct Expected {
    BlockKind kind;
    bool sight, shade, blast, solid, drawn;
    int32_t burst;
};

// The single values come first because 202, 254 and 255 lie above 64 and would otherwise fall into
// Unused. Unused values still block sight and are solid and drawn: 100 gives burst tile 99.
Expected expectedFor(int v) {
    if (v == 0) return {BlockKind::Air, false, false, false, false, false, 0};
    if (v == 202) return {BlockKind::Fence, false, false, true, true, true, 6};
    if (v == 254) return {BlockKind::EntityCell, false, false, true, true, false, 6};
    if (v == 255) return {BlockKind::DoorCell, false, false, true, true, false, 6};
    const BlockKind kind = v <= 64 ? BlockKind::Cube : BlockKind::Unused;
    return {kind, true, true, true, true, true, v - 1};
}

}  // namespace

TEST(BlockTable, EveryValueKeepsItsBehaviour) {
    for (int v = 0; v < 256; ++v) {
        SCOPED_TRACE(v);
        const BlockRow& row = blockRow(uint8_t(v));
        const Expected e = expectedFor(v);
        EXPECT_EQ(row.kind, e.kind);
        EXPECT_EQ(row.blocksSight, e.sight);
        EXPECT_EQ(blocksSight(uint8_t(v)), e.sight);
        EXPECT_EQ(row.shadesBelow, e.shade);
        EXPECT_EQ(row.blastTakes, e.blast);
        EXPECT_EQ(row.solid, e.solid);
        EXPECT_EQ(row.drawn, e.drawn);
        EXPECT_EQ(row.explosive, v == 47);
        // Air's burst tile is left unchecked; the 0 in expectedFor() only fills the field.
        if (v != 0) {
            EXPECT_EQ(row.burstTile, e.burst);
        }
    }
}

TEST(BlockTable, FaceCellsCountRowByRowAndGrassHasItsOwn) {
    const struct {
        int value, face;
        bool topVisible;
        MapCell cell;
    } cases[] = {
        {1, FACE_TOP, true, {0, 0}},      {1, FACE_TOP, false, {0, 0}},   {1, FACE_POS_Z, true, {1, 0}},
        {1, FACE_NEG_X, true, {1, 0}},    {1, FACE_POS_X, false, {0, 1}}, {1, FACE_BOTTOM, true, {0, 1}},
        {2, FACE_POS_Z, true, {0, 1}},    {8, FACE_NEG_Z, false, {0, 7}}, {9, FACE_TOP, true, {1, 0}},
        {47, FACE_BOTTOM, true, {5, 6}},  {64, FACE_POS_X, true, {7, 7}}, {202, FACE_TOP, true, {1, 1}},
        {202, FACE_NEG_X, false, {1, 1}}, {65, FACE_TOP, true, {8, 0}},   {253, FACE_POS_Z, true, {31, 4}},
    };
    // An ordinary value v sits at row (v - 1) / 8, column (v - 1) % 8: 47 gives 46, so {5, 6}.
    // Grass sides depend on topVisible.
    for (const auto& c : cases) {
        EXPECT_EQ(blockFaceCell(uint8_t(c.value), c.face, c.topVisible), c.cell)
            << c.value << " face " << c.face << " top " << c.topVisible;
    }
}

TEST(BlockTable, BlocksThatPlayersMakeHaveNames) {
    std::set<std::string> names;
    for (int v = 0; v < 256; ++v) {
        const BlockRow& row = blockRow(uint8_t(v));
        const std::string name = row.name;
        // Unused rows need an empty string, not a null pointer, since std::string is built from it
        // above.
        if (row.kind == BlockKind::Unused) {
            EXPECT_EQ(name, "") << v;
            continue;
        }
        EXPECT_FALSE(name.empty()) << v;
        EXPECT_TRUE(names.insert(name).second) << "two values are called " << name;
    }
    EXPECT_EQ(names.size(), 1u + 64u + 3u);  // air, the cubes, fence, sprite cell, door
    EXPECT_STREQ(blockRow(1).name, "Grass");
    EXPECT_STREQ(blockRow(47).name, "Explosive");
    EXPECT_STREQ(blockRow(ITEM_FENCE + 1).name, "Fence");
}
