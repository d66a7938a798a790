/*
 * Checks what a Terrain answers about its cells: whether they are free to move through, hide a
 * face, shade what lies beneath or hold an open door, and which blocks the picking cone collects.
 * Tests typically build a flat or empty world, write a few cells with setBlock or changeBlock and
 * query those cells or their neighbours. The roof tests also compare isUnderRoof with a plain walk
 * up the column, after random edits and after the generators. Tests share no terrain, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Core/Random.h"
#include "Core/ViewDistance.h"
#include "World/Terrain.h"
#include "WorldTestSupport.h"

using namespace kw;
using kwtest::makeTerrain;

namespace {

// The slow but obvious answer that isUnderRoof is measured against. It starts at y + 1, so a block
// never shades its own cell, and a cell outside the grid is under no roof.
bool scanUnderRoof(const Terrain& t, int x, int y, int z) {
    if (!Terrain::inBounds(x, y, z)) return false;
    for (int yy = y + 1; yy < TERRAIN_SIZE_Y; ++yy) {
        if (blockRow(t.getBlock(x, yy, z)).shadesBelow) return true;
    }
    return false;
}

}  // namespace

TEST(TerrainCells, OutsideIsAirAndFree) {
    auto t = makeTerrain(TERRAIN_FLAT);
    EXPECT_EQ(t->getBlockOrAir(0, 0, 0), 1);
    // One point just past each of the six sides of the 256 by 64 by 256 grid.
    for (BlockPos p : {BlockPos(-1, 0, 0), BlockPos(256, 0, 0), BlockPos(0, -1, 0), BlockPos(0, 64, 0),
                       BlockPos(0, 0, -1), BlockPos(0, 0, 256)}) {
        EXPECT_FALSE(Terrain::inBounds(p.x, p.y, p.z));
        EXPECT_EQ(t->getBlockOrAir(p.x, p.y, p.z), 0);
        EXPECT_TRUE(t->isFree(p.x, p.y, p.z));
    }
}

TEST(TerrainCells, ClassificationOfSpecialValues) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    struct Case {
        // The cell value, followed by the answers expected for it.
        uint8_t v;
        bool free, seeThrough, roof, entityBlock;
    };
    const Case cases[] = {
        {BLOCK_AIR, true, true, false, false},    {1, false, false, true, false},
        {BLOCK_TNT, false, false, true, false},   {64, false, false, true, false},
        {BLOCK_FENCE, false, true, false, false}, {BLOCK_ENTITY, false, true, false, true},
        {BLOCK_DOOR, false, true, false, true},  // a closed door: no open door entity
    };
    // The same cell is overwritten for every row, so a fence written after a solid block must also
    // take the old roof away again.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.v));
        t->setBlock(10, 5, 10, c.v);
        EXPECT_EQ(t->isFree(10, 5, 10), c.free);
        // Fractions are cut off, not rounded: (10.9, 5.2, 10.99) is still cell (10, 5, 10).
        EXPECT_EQ(t->isFree(10.9f, 5.2f, 10.99f), c.free);
        EXPECT_EQ(t->isFree(Vec3(10.5f, 5.5f, 10.5f)), c.free);
        EXPECT_EQ(t->isSeeThrough(10, 5, 10), c.seeThrough);
        EXPECT_EQ(t->isUnderRoof(10, 2, 10), c.roof);
        const BlockKind kind = blockRow(c.v).kind;
        EXPECT_EQ(kind == BlockKind::EntityCell || kind == BlockKind::DoorCell, c.entityBlock);
        // Asked of the cell directly beneath: its top face shows exactly when the cell over it can
        // be seen through.
        EXPECT_EQ(t->getVisibleFaces(10, 4, 10)[VIS_TOP], c.seeThrough);
    }
}

TEST(TerrainCells, FloatPositionsTruncateTowardZero) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    t->setBlock(0, 0, 0, 1);
    // -0.5 truncates to cell 0, which is solid; it is not the outside cell -1.
    EXPECT_FALSE(t->isFree(-0.5f, 0.5f, 0.5f));
    // -1.5 truncates to -1, which is outside the grid and therefore free.
    EXPECT_TRUE(t->isFree(-1.5f, 0.5f, 0.5f));
}

TEST(TerrainCells, PositionsBeyondAnyCellAreFree) {
    auto t = makeTerrain(TERRAIN_FLAT);
    // Where an animal read from a hostile file can fly to.
    const float far[] = {1.0e27f,
                         -1.0e27f,
                         3.0e9f,
                         -3.0e9f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    // Each value is tried on every axis, as one bad coordinate is enough. Converting a float to an
    // int that cannot hold it is undefined in C++, and a NaN fails every ordered comparison, so
    // such positions have to be sorted out before a cell is computed.
    for (float f : far) {
        EXPECT_TRUE(t->isFree(f, 0.5f, 0.5f)) << f;
        EXPECT_TRUE(t->isFree(0.5f, f, 0.5f)) << f;
        EXPECT_TRUE(t->isFree(0.5f, 0.5f, f)) << f;
    }
    // The counterpart: an ordinary position inside the ground is still solid.
    EXPECT_FALSE(t->isFree(0.5f, 0.5f, 0.5f));
}

TEST(TerrainCells, DoorCellsFreeOnlyWhileOpen) {
    auto t = makeTerrain(TERRAIN_FLAT);
    t->setBlock(5, 2, 5, BLOCK_DOOR);
    t->setBlock(5, 3, 5, BLOCK_DOOR);
    // The entity belongs to the lower cell only, though both cells are closed by it.
    ASSERT_TRUE(t->addEntity(Entity(5, 2, 5, ENTITY_DOOR_A_CLOSED, FACE_POS_Z)));
    EXPECT_FALSE(t->isFree(5, 2, 5));
    EXPECT_FALSE(t->isFree(5, 3, 5));

    for (int32_t open : {ENTITY_DOOR_A_OPEN, ENTITY_DOOR_B_OPEN}) {
        // The old entity goes first, so that just one door state is present. The block values stay
        // as they are; openness comes from the entity alone.
        t->removeEntitiesAt(5, 2, 5, ENTITY_ANY);
        ASSERT_TRUE(t->addEntity(Entity(5, 2, 5, open, FACE_POS_Z)));
        EXPECT_TRUE(t->isFree(5, 2, 5));
        EXPECT_TRUE(t->isFree(5, 3, 5));  // the upper cell looks one cell down
        EXPECT_TRUE(t->isDoorOpen(5, 3, 5));
        // The cell above the door is not part of it, open or not.
        EXPECT_FALSE(t->isDoorOpen(5, 4, 5));
    }
    // A door cell with no door entity at all stays closed.
    t->setBlock(9, 2, 9, BLOCK_DOOR);
    EXPECT_FALSE(t->isFree(9, 2, 9));
}

TEST(TerrainCells, VisibleFacesFollowTheirOwnOrder) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    // A block enclosed on every side but one; each side opens in turn.
    const int x = 100, y = 30, z = 100;
    // Index i stands for both a neighbour and its flag, so this order has to match that of
    // VisibleFaces: +z, -z, -y, +y, -x, +x.
    const BlockPos neighbour[6] = {{x, y, z + 1}, {x, y, z - 1}, {x, y - 1, z},
                                   {x, y + 1, z}, {x - 1, y, z}, {x + 1, y, z}};
    t->setBlock(x, y, z, 3);
    for (int open = 0; open < 6; ++open) {
        // All six neighbours are rewritten each round, which closes the side opened in the round
        // before. The open side gets a fence, which is solid but can be seen through.
        for (int i = 0; i < 6; ++i) {
            t->setBlock(neighbour[i].x, neighbour[i].y, neighbour[i].z, i == open ? BLOCK_FENCE : 1);
        }
        VisibleFaces f = t->getVisibleFaces(x, y, z);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i] != 0, i == open) << "open " << open << " flag " << i;
    }
}

TEST(TerrainCells, VisibleFacesAtTheGridEdge) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    // A small cube of two cells each way fills a top corner, so cell (0, 63, 0) has three covered
    // sides and three that face out of the grid. Those three count as visible.
    for (int x = 0; x < 2; ++x)
        for (int y = 62; y < 64; ++y)
            for (int z = 0; z < 2; ++z) t->setBlock(x, y, z, 1);
    t->setBlock(255, 0, 255, 1);
    t->setBlock(254, 0, 255, 1);
    VisibleFaces low = t->getVisibleFaces(0, 63, 0);
    EXPECT_TRUE(low[VIS_NEG_X]);
    EXPECT_TRUE(low[VIS_NEG_Z]);
    EXPECT_TRUE(low[VIS_TOP]);
    EXPECT_FALSE(low[VIS_POS_X]);
    EXPECT_FALSE(low[VIS_POS_Z]);
    EXPECT_FALSE(low[VIS_BOTTOM]);
    VisibleFaces high = t->getVisibleFaces(255, 0, 255);
    EXPECT_TRUE(high[VIS_POS_X]);
    EXPECT_TRUE(high[VIS_POS_Z]);
    EXPECT_TRUE(high[VIS_BOTTOM]);
    EXPECT_FALSE(high[VIS_NEG_X]);
}

TEST(TerrainCells, UnderRoofIgnoresFencesAndPlaceholders) {
    auto t = makeTerrain(TERRAIN_FLAT);
    // The flat world is solid at y 0 and 1: cell 0 lies under cell 1, while nothing is above cell
    // 1.
    EXPECT_TRUE(t->isUnderRoof(3, 0, 3));
    EXPECT_FALSE(t->isUnderRoof(3, 1, 3));
    EXPECT_FALSE(t->isUnderRoof(3, 63, 3));
    EXPECT_FALSE(t->isUnderRoof(-1, 0, 3));
    EXPECT_FALSE(t->isUnderRoof(3, -1, 3));
    t->setBlock(3, 10, 3, BLOCK_FENCE);
    t->setBlock(3, 20, 3, BLOCK_ENTITY);
    t->setBlock(3, 30, 3, BLOCK_DOOR);
    EXPECT_FALSE(t->isUnderRoof(3, 5, 3));
    // Height 63 is the topmost layer. A block there shades 62 and all below, but not itself.
    t->setBlock(3, 63, 3, 7);
    EXPECT_TRUE(t->isUnderRoof(3, 62, 3));
    EXPECT_FALSE(t->isUnderRoof(3, 63, 3));
}

TEST(TerrainCells, UnderRoofMatchesColumnScanThroughRandomEdits) {
    auto t = makeTerrain(TERRAIN_FLAT);
    GameRandom random(4711);
    // Few columns and few heights, so the same cells are raised and lowered often.
    const uint8_t values[] = {0, 0, 0, 1, 33, BLOCK_FENCE, BLOCK_ENTITY, BLOCK_DOOR};
    for (int step = 0; step < 20000; ++step) {
        int x = 40 + random.next() % 3, z = 40 + random.next() % 3;
        // Half of the edits go anywhere in the column and half into its top four cells, so the
        // highest roof often comes and goes.
        int y = random.next() % 2 == 0 ? random.next() % 64 : 60 + random.next() % 4;
        uint8_t v = values[random.next() % 8];
        // Both ways of writing a cell take turns, since each has to keep the roof answer right.
        if (step % 2)
            t->changeBlock(x, y, z, v);
        else
            t->setBlock(x, y, z, v);
        // Clearing now and then checks that no roof outlives its blocks.
        if (step % 50 == 0) t->clear();
        // All 9 * 64 = 576 cells are compared after every single edit, so a failure names the step
        // that caused it.
        for (int cx = 40; cx < 43; ++cx)
            for (int cz = 40; cz < 43; ++cz)
                for (int cy = 0; cy < 64; ++cy)
                    ASSERT_EQ(t->isUnderRoof(cx, cy, cz), scanUnderRoof(*t, cx, cy, cz))
                        << "step " << step << " at " << cx << "," << cy << "," << cz;
    }
}

TEST(TerrainCells, UnderRoofAfterEveryGenerator) {
    for (int32_t source : {TERRAIN_SPHERE, TERRAIN_PYRAMID, TERRAIN_RANDOM, TERRAIN_NOISE, TERRAIN_FLAT}) {
        SCOPED_TRACE(source);
        auto t = makeTerrain(source, 99);
        // Strides of 7 and 5 sample 37 * 52 columns over the whole grid, each checked at its full
        // height, which keeps the test short.
        for (int x = 0; x < 256; x += 7)
            for (int z = 0; z < 256; z += 5)
                for (int y = 0; y < 64; ++y)
                    ASSERT_EQ(t->isUnderRoof(x, y, z), scanUnderRoof(*t, x, y, z)) << x << "," << y << "," << z;
    }
}

TEST(TerrainCells, GroundBelowNeverTestsCellZero) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    t->setBlock(4, 0, 4, 1);
    EXPECT_EQ(t->groundBelow(4, 1, 4), 0);
    EXPECT_EQ(t->groundBelow(4, 20, 4), 0);
    t->setBlock(4, 7, 4, BLOCK_FENCE);
    t->setBlock(4, 3, 4, 1);
    // The search starts below the given height: from 20 it meets the fence at 7, but from 7 it
    // passes over that fence and finds the block at 3. A fence counts as ground.
    EXPECT_EQ(t->groundBelow(4, 20, 4), 7);
    EXPECT_EQ(t->groundBelow(4, 7, 4), 3);
    EXPECT_EQ(t->groundBelow(4, 4, 4), 3);
}

TEST(TerrainCells, HeightAboveGround) {
    // Counts the free cells from fy's own cell down, plus fy's fraction: the
    // jump test of the movement is tuned to this measure.
    auto t = makeTerrain(TERRAIN_FLAT);  // solid at y = 0 and 1
    // Only cell 2 is free above the ground, so 1 plus the fraction 0.25 makes 1.25. From 5.5 the
    // cells 5, 4, 3 and 2 count, which makes 4.5.
    EXPECT_FLOAT_EQ(t->heightAboveGround(8, 2.25f, 8), 1.25f);
    EXPECT_FLOAT_EQ(t->heightAboveGround(8, 5.5f, 8), 4.5f);
    EXPECT_FLOAT_EQ(t->heightAboveGround(8, 1.5f, 8), 0.5f);  // inside the ground
    t->setBlock(8, 4, 8, BLOCK_DOOR);
    // The closed door in cell 4 ends the count: cell 5 alone plus 0.5.
    EXPECT_FLOAT_EQ(t->heightAboveGround(8, 5.5f, 8), 1.5f);
    auto empty = makeTerrain(TERRAIN_EMPTY);
    // Cells 4 to 1 count and cell 0 does not, though it is empty too: 4 + 0.5.
    EXPECT_FLOAT_EQ(empty->heightAboveGround(8, 4.5f, 8), 4.5f);  // walks down to cell 0, not past it
}

TEST(TerrainCells, ChangeBlockAndSetBlockWriteTheCell) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    t->changeBlock(255, 63, 255, 64);
    t->changeBlockAndQueue(0, 0, 0, 9);
    EXPECT_EQ(t->getBlock(255, 63, 255), 64);
    EXPECT_EQ(t->getBlock(0, 0, 0), 9);
    EXPECT_EQ(t->rawBlocks()[Terrain::cellIndex(255, 63, 255)], 64);
    // z runs fastest, then y, then x: 1 * 16384 + 2 * 256 + 3, where 16384 is 64 * 256. Code that
    // walks rawBlocks depends on this layout.
    EXPECT_EQ(Terrain::cellIndex(1, 2, 3), size_t(16384 + 512 + 3));
    t->clear();
    EXPECT_EQ(t->getBlock(255, 63, 255), 0);
}

TEST(TerrainPicking, PickRadiusFollowsViewDistance) {
    const int expected[] = {4, 6, 8, 8, 8};
    // The radius grows by 2 per row and stays at 8 from the third row on.
    for (int vd = 0; vd < 5; ++vd) EXPECT_EQ(viewDistanceRow(vd).pickRadius, expected[vd]) << vd;
}

TEST(TerrainPicking, ConeOf58Degrees) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    // The eye sits at the centre of its cell, so the offsets below give exact angles to the cells'
    // centres.
    const Vec3 eye(128.5f, 10.5f, 128.5f);
    const Vec3 forward(1, 0, 0);
    struct Case {
        int dx, dz;
        bool picked;
    };
    // Offsets from the eye's cell, in the horizontal plane.
    const Case cases[] = {
        {3, 0, true},  {2, 3, true},   {1, 1, true}, {1, 2, false},
        {0, 3, false}, {-3, 0, false}, {0, 0, true},  // the eye's own cell: angle 0
    };
    // The limit is closed in from both sides: offset (2, 3) lies at about 56.3 degrees and is
    // picked, (1, 2) at about 63.4 degrees is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dz);
        // Only the block of the present case may be in the world, so the size of the list is the
        // whole answer.
        t->clear();
        t->setBlock(128 + c.dx, 10, 128 + c.dz, BLOCK_FENCE);
        std::vector<BlockPos> out;
        t->collectNearBlocks(eye, forward, 8, out);
        EXPECT_EQ(out.size(), c.picked ? 1u : 0u);
    }
}

TEST(TerrainPicking, OrderedWithinRadiusAndGrid) {
    auto t = makeTerrain(TERRAIN_RANDOM);  // every cell up to y >= 31 is set
    // The eye is in cell (1, 33, 254), closer than the radius of 4 to two edges of the grid, so
    // the search has to be clipped there.
    const Vec3 eye(1.2f, 33.7f, 254.9f);
    const Vec3 down(0, -1, 0);
    std::vector<BlockPos> out;
    t->collectNearBlocks(eye, down, 4, out);
    ASSERT_FALSE(out.empty());
    for (const BlockPos& p : out) {
        EXPECT_TRUE(Terrain::inBounds(p.x, p.y, p.z));
        // The radius is a limit on each axis, counted from the eye's cell.
        EXPECT_LE(std::abs(p.x - 1), 4);
        EXPECT_LE(std::abs(p.y - 33), 4);
        EXPECT_LE(std::abs(p.z - 254), 4);
        EXPECT_NE(t->getBlock(p.x, p.y, p.z), 0);
    }
    // Sorted by x, then y, then z, the same order as the cell index.
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end(), [](const BlockPos& a, const BlockPos& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }));
    // Straight down from the eye is in the list.
    EXPECT_NE(std::find(out.begin(), out.end(), BlockPos(1, 30, 254)), out.end());
}

TEST(TerrainPicking, CellDeadAheadIsKeptDespiteRounding) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    const Vec3 eye(100.5f, 10.5f, 100.5f);
    // Normalised directions are a hair off unit length; a cell exactly ahead
    // must still count as at angle 0.
    for (int a = -5; a <= 5; ++a) {
        // The middle number c is the height. It stays within 3 and the others within 5, well
        // inside the radius of 8.
        for (int b = -5; b <= 5; ++b) {
            for (int c = -3; c <= 3; ++c) {
                if (a == 0 && b == 0 && c == 0) continue;
                SCOPED_TRACE(testing::Message() << a << "," << c << "," << b);
                t->setBlock(100 + a, 10 + c, 100 + b, 1);
                std::vector<BlockPos> out;
                // The direction points exactly at the block. The dot product of two such unit
                // vectors can round to slightly more than 1, where an arccosine is NaN, and a cell
                // straight ahead would be lost.
                t->collectNearBlocks(eye, Vec3(float(a), float(c), float(b)).normalized(), 8, out);
                EXPECT_EQ(out.size(), 1u);
                // Taken away again, so that the next direction finds its own block and no other.
                t->setBlock(100 + a, 10 + c, 100 + b, 0);
            }
        }
    }
}
