// Which faces of a section see each other: small sections with their face
// pairs pinned, the builder handing them on, and random sections against a
// plain cell-by-cell flood fill.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "MeshTestSupport.h"
#include "Rendering/Meshes/ColumnRuns.h"
#include "Rendering/Meshes/SectionBuilder.h"
#include "Rendering/Meshes/SectionConnectivity.h"

using namespace kw;

namespace {

constexpr uint8_t STONE = 3;
constexpr uint16_t bit(int a, int b) { return uint16_t(1u << facePairBit(a, b)); }

// One section alone: a 16 x 16 x 16 grid of its own.
struct Cells {
    uint8_t v[16][16][16];
    explicit Cells(uint8_t fill) {
        for (auto& plane : v)
            for (auto& row : plane)
                for (uint8_t& c : row) c = fill;
    }
    uint16_t pairs() const {
        SectionConnectivity c;
        return c.compute(&v[0][0][0], 16, 16, 0, 0, 0);
    }
};

// Cell by cell, six neighbours each: what the row fill must agree with.
uint16_t plainFloodFill(const Cells& cells) {
    std::vector<int> mark(4096, -1);
    uint16_t result = 0;
    int component = 0;
    for (int start = 0; start < 4096; ++start) {
        if (mark[start] >= 0 || blocksSight(cells.v[start / 256][start / 16 % 16][start % 16])) continue;
        unsigned faces = 0;
        std::vector<int> stack{start};
        mark[start] = component;
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            const int p[3] = {c / 256, c / 16 % 16, c % 16};
            if (p[0] == 0) faces |= 1u << FACE_NEG_X;
            if (p[0] == 15) faces |= 1u << FACE_POS_X;
            if (p[1] == 0) faces |= 1u << FACE_BOTTOM;
            if (p[1] == 15) faces |= 1u << FACE_TOP;
            if (p[2] == 0) faces |= 1u << FACE_NEG_Z;
            if (p[2] == 15) faces |= 1u << FACE_POS_Z;
            for (const auto& o : FACE_OFFSET) {
                const int n[3] = {p[0] + o[0], p[1] + o[1], p[2] + o[2]};
                if (n[0] < 0 || n[0] > 15 || n[1] < 0 || n[1] > 15 || n[2] < 0 || n[2] > 15) continue;
                const int k = n[0] * 256 + n[1] * 16 + n[2];
                if (mark[k] >= 0 || blocksSight(cells.v[n[0]][n[1]][n[2]])) continue;
                mark[k] = component;
                stack.push_back(k);
            }
        }
        for (int a = 0; a < FACE_COUNT; ++a)
            for (int b = a + 1; b < FACE_COUNT; ++b)
                if ((faces >> a & 1u) && (faces >> b & 1u)) result = uint16_t(result | bit(a, b));
        ++component;
    }
    return result;
}

TEST(SectionConnectivityTest, PairBitsAreFifteenDistinctBitsInEitherOrder) {
    uint16_t all = 0;
    for (int a = 0; a < FACE_COUNT; ++a)
        for (int b = a + 1; b < FACE_COUNT; ++b) {
            EXPECT_EQ(facePairBit(a, b), facePairBit(b, a));
            EXPECT_EQ(all & bit(a, b), 0) << a << " " << b;
            all = uint16_t(all | bit(a, b));
        }
    EXPECT_EQ(all, ALL_FACE_PAIRS);
    EXPECT_FALSE(facesConnected(ALL_FACE_PAIRS, FACE_TOP, FACE_TOP));
    EXPECT_EQ(connectedFaces(ALL_FACE_PAIRS, FACE_TOP), 0x1Fu);
    EXPECT_EQ(connectedFaces(bit(FACE_NEG_X, FACE_POS_Z), FACE_POS_Z), 1u << FACE_NEG_X);
}

TEST(SectionConnectivityTest, TheRuleIsFaceCullings) {
    EXPECT_TRUE(blocksSight(STONE));
    EXPECT_TRUE(blocksSight(BLOCK_TNT));
    EXPECT_FALSE(blocksSight(BLOCK_AIR));
    EXPECT_FALSE(blocksSight(BLOCK_FENCE));
    EXPECT_FALSE(blocksSight(BLOCK_ENTITY));  // glass, sprites, rails, ladders, lights
    EXPECT_FALSE(blocksSight(BLOCK_DOOR));
}

// The pinned table.
TEST(SectionConnectivityTest, SmallSections) {
    struct Case {
        const char* name;
        void (*shape)(Cells&);
        uint8_t fill;
        uint16_t pairs;
    };
    const Case cases[] = {
        {"solid", [](Cells&) {}, STONE, 0},
        {"empty", [](Cells&) {}, BLOCK_AIR, ALL_FACE_PAIRS},
        {"tunnel from -x to +x",
         [](Cells& c) {
             for (int x = 0; x < 16; ++x) c.v[x][7][9] = BLOCK_AIR;
         },
         STONE, bit(FACE_NEG_X, FACE_POS_X)},
        {"L-shaped tunnel from -x to +z",
         [](Cells& c) {
             for (int x = 0; x <= 5; ++x) c.v[x][4][3] = BLOCK_AIR;
             for (int z = 3; z < 16; ++z) c.v[5][4][z] = BLOCK_AIR;
         },
         STONE, bit(FACE_NEG_X, FACE_POS_Z)},
        {"L-shaped tunnel from the bottom to -z",
         [](Cells& c) {
             for (int y = 0; y <= 8; ++y) c.v[6][y][6] = BLOCK_AIR;
             for (int z = 0; z <= 6; ++z) c.v[6][8][z] = BLOCK_AIR;
         },
         STONE, bit(FACE_BOTTOM, FACE_NEG_Z)},
        {"one open cell at a corner", [](Cells& c) { c.v[0][0][0] = BLOCK_AIR; }, STONE,
         uint16_t(bit(FACE_NEG_X, FACE_BOTTOM) | bit(FACE_NEG_X, FACE_NEG_Z) | bit(FACE_BOTTOM, FACE_NEG_Z))},
        {"one open cell at the opposite corner", [](Cells& c) { c.v[15][15][15] = BLOCK_AIR; }, STONE,
         uint16_t(bit(FACE_POS_X, FACE_TOP) | bit(FACE_POS_X, FACE_POS_Z) | bit(FACE_TOP, FACE_POS_Z))},
        {"a closed cave",
         [](Cells& c) {
             for (int x = 4; x < 12; ++x)
                 for (int y = 4; y < 12; ++y)
                     for (int z = 4; z < 12; ++z) c.v[x][y][z] = BLOCK_AIR;
         },
         STONE, 0},
        {"glass walls all round an empty room",
         [](Cells& c) {
             for (int x = 0; x < 16; ++x)
                 for (int y = 0; y < 16; ++y)
                     for (int z = 0; z < 16; ++z)
                         if (x == 0 || x == 15 || y == 0 || y == 15 || z == 0 || z == 15) c.v[x][y][z] = BLOCK_ENTITY;
         },
         BLOCK_AIR, ALL_FACE_PAIRS},
        {"a stone floor between two glass walls: -x and +x see each other above it only",
         [](Cells& c) {
             for (int x = 0; x < 16; ++x)
                 for (int z = 0; z < 16; ++z) c.v[x][7][z] = STONE;
             for (int x = 0; x < 16; ++x)
                 for (int y = 8; y < 16; ++y) c.v[x][y][0] = c.v[x][y][15] = BLOCK_ENTITY;
         },
         BLOCK_AIR,
         // Above the floor: every face but the bottom; below it: every face but the top.
         uint16_t(ALL_FACE_PAIRS & ~bit(FACE_BOTTOM, FACE_TOP))},
        {"a tunnel plugged by a fence, a door and a pane of glass stays open",
         [](Cells& c) {
             for (int z = 0; z < 16; ++z) c.v[2][3][z] = BLOCK_AIR;
             c.v[2][3][4] = BLOCK_FENCE;
             c.v[2][3][8] = BLOCK_DOOR;
             c.v[2][3][12] = BLOCK_ENTITY;
         },
         STONE, bit(FACE_NEG_Z, FACE_POS_Z)},
        {"a tunnel blocked by one stone",
         [](Cells& c) {
             for (int z = 0; z < 16; ++z) c.v[2][3][z] = BLOCK_AIR;
             c.v[2][3][8] = STONE;
         },
         STONE, 0},
        {"a staircase corner to corner is not one run: cells touching at an edge do not connect",
         [](Cells& c) {
             for (int i = 0; i < 16; ++i) c.v[i][i][8] = BLOCK_AIR;
         },
         STONE,
         // Only the end cells, each on two faces of its own.
         uint16_t(bit(FACE_NEG_X, FACE_BOTTOM) | bit(FACE_POS_X, FACE_TOP))},
    };
    for (const Case& k : cases) {
        Cells cells(k.fill);
        k.shape(cells);
        EXPECT_EQ(cells.pairs(), k.pairs) << k.name;
        EXPECT_EQ(plainFloodFill(cells), k.pairs) << k.name;
    }
}

TEST(SectionConnectivityTest, RandomSectionsAgreeWithAPlainFloodFill) {
    std::srand(20);
    for (int round = 0; round < 300; ++round) {
        // From nearly empty to nearly solid, with some see-through cells that are not air.
        const int solidPercent = round % 100;
        Cells cells(BLOCK_AIR);
        for (auto& plane : cells.v)
            for (auto& row : plane)
                for (uint8_t& c : row) {
                    const int r = std::rand() % 100;
                    c = r < solidPercent ? STONE : (r % 7 == 0 ? BLOCK_FENCE : (r % 11 == 0 ? BLOCK_ENTITY : 0));
                }
        ASSERT_EQ(cells.pairs(), plainFloodFill(cells)) << "round " << round;
    }
}

// Sections over the ground and under an overhang: a layer at the top or the
// bottom with every cell open, the opposite one open, closed or holed.
TEST(SectionConnectivityTest, SectionsWithAnOpenTopOrBottomLayerAgreeWithAPlainFloodFill) {
    std::srand(21);
    struct Case {
        bool openTop, openBottom;
        int otherLayer;  // the opposite layer: -1 as drawn, 0 all solid, 1 one open cell
    };
    const Case cases[] = {{true, false, -1}, {true, false, 0}, {true, false, 1}, {false, true, -1},
                          {false, true, 0},  {false, true, 1}, {true, true, -1}};
    for (const Case& c : cases)
        for (int round = 0; round < 60; ++round) {
            const int solidPercent = 30 + round % 60;
            Cells cells(BLOCK_AIR);
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    for (int z = 0; z < 16; ++z) {
                        const int r = std::rand() % 100;
                        cells.v[x][y][z] = r < solidPercent ? STONE : (r % 7 == 0 ? BLOCK_FENCE : 0);
                    }
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z) {
                    if (c.openTop) cells.v[x][15][z] = BLOCK_AIR;
                    if (c.openBottom) cells.v[x][0][z] = BLOCK_AIR;
                    const int other = c.openTop ? 0 : 15;
                    if (c.otherLayer >= 0 && !(c.openTop && c.openBottom)) cells.v[x][other][z] = STONE;
                }
            if (c.otherLayer == 1) cells.v[std::rand() % 16][c.openTop ? 0 : 15][std::rand() % 16] = BLOCK_AIR;
            ASSERT_EQ(cells.pairs(), plainFloodFill(cells))
                << "open top " << c.openTop << ", open bottom " << c.openBottom << ", other " << c.otherLayer
                << ", round " << round;
        }
}

TEST(SectionConnectivityTest, ReadsTheSectionOutOfTheWholeGrid) {
    auto terrain = kwtest::emptyTerrain();
    for (int x = 16; x < 32; ++x)
        for (int y = 16; y < 32; ++y)
            for (int z = 32; z < 48; ++z) terrain->setBlock(x, y, z, STONE);
    for (int y = 16; y < 32; ++y) terrain->setBlock(20, y, 40, BLOCK_AIR);  // a shaft from bottom to top
    SectionConnectivity c;
    EXPECT_EQ(c.compute(terrain->rawBlocks(), TERRAIN_SIZE_Y, TERRAIN_SIZE_Z, 16, 16, 32), bit(FACE_BOTTOM, FACE_TOP));
    EXPECT_EQ(c.compute(terrain->rawBlocks(), TERRAIN_SIZE_Y, TERRAIN_SIZE_Z, 16, 0, 32), ALL_FACE_PAIRS);
}

TEST(SectionConnectivityTest, OccluderBoxesAreOpaqueRunsOverTheirFootprints) {
    SectionConnectivity c;
    uint16_t opaque[16][16];
    ColumnRuns runs;
    Cells solid(STONE);
    c.compute(&solid.v[0][0][0], 16, 16, 0, 0, 0);
    c.opaqueRows(opaque);
    computeColumnRuns(opaque, runs);
    for (int level = 0; level < COLUMN_RUN_LEVELS; ++level)
        for (int k = 0; k < runs.blocksPerSide(level) * runs.blocksPerSide(level); ++k) {
            EXPECT_EQ(runs.lo[level][k], 0);
            EXPECT_EQ(runs.hi[level][k], 16);
        }

    // Ground up to layer 5, and a hill up to 11 over columns x 4..7, z 8..11.
    Cells ground(BLOCK_AIR);
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z)
            for (int y = 0; y < 6; ++y) ground.v[x][y][z] = STONE;
    for (int x = 4; x < 8; ++x)
        for (int z = 8; z < 12; ++z)
            for (int y = 6; y < 12; ++y) ground.v[x][y][z] = STONE;
    ground.v[10][2][3] = BLOCK_AIR;   // a hole at layer 2 cuts the runs there
    ground.v[5][8][9] = BLOCK_FENCE;  // a fence in the hill lets sight through
    c.compute(&ground.v[0][0][0], 16, 16, 0, 0, 0);
    c.opaqueRows(opaque);
    computeColumnRuns(opaque, runs);
    struct Expected {
        int level, bx, bz, lo, hi;
    };
    const Expected table[] = {
        {2, 1, 2, 0, 8},   // the 4 x 4 block under the hill, up to the fence
        {2, 2, 0, 3, 6},   // the block with the hole: above it is taller than below
        {2, 0, 0, 0, 6},   // plain ground
        {1, 3, 5, 0, 12},  // 2 x 2 columns of the hill beside the fence
        {1, 2, 4, 0, 8},   // the 2 x 2 block with the fence
        {1, 5, 1, 3, 6},   // the 2 x 2 block with the hole
        {0, 10, 3, 3, 6},  // the column with the hole
        {0, 5, 9, 0, 8},   // the column with the fence
        {0, 4, 8, 0, 12},  // a column of the hill
        {0, 15, 15, 0, 6},
    };
    for (const Expected& e : table) {
        const int k = runs.index(e.level, e.bx, e.bz);
        EXPECT_EQ(runs.lo[e.level][k], e.lo) << e.level << " " << e.bx << " " << e.bz;
        EXPECT_EQ(runs.hi[e.level][k], e.hi) << e.level << " " << e.bx << " " << e.bz;
    }
    // Every box holds opaque cells only, and no layer next to it is opaque all over its footprint.
    for (int level = 0; level < COLUMN_RUN_LEVELS; ++level) {
        const int n = runs.blocksPerSide(level), size = 1 << level;
        for (int bx = 0; bx < n; ++bx)
            for (int bz = 0; bz < n; ++bz) {
                const int k = runs.index(level, bx, bz);
                auto layerOpaque = [&](int y) {
                    for (int x = bx * size; x < (bx + 1) * size; ++x)
                        for (int z = bz * size; z < (bz + 1) * size; ++z)
                            if (!blocksSight(ground.v[x][y][z])) return false;
                    return true;
                };
                ASSERT_LT(runs.lo[level][k], runs.hi[level][k]) << level << " " << k;
                for (int y = runs.lo[level][k]; y < runs.hi[level][k]; ++y) ASSERT_TRUE(layerOpaque(y)) << level;
                if (runs.lo[level][k] > 0) {
                    EXPECT_FALSE(layerOpaque(runs.lo[level][k] - 1)) << level << " " << k;
                }
                if (runs.hi[level][k] < 16) {
                    EXPECT_FALSE(layerOpaque(runs.hi[level][k])) << level << " " << k;
                }
            }
    }
}

// The builder hands the pairs on with the faces, and a dig opens the way in the very next build.
TEST(SectionConnectivityTest, TheBuilderRecordsThemAndADigOpensTheWay) {
    useVertexArrays = true;
    auto terrain = kwtest::emptyTerrain();
    for (int x = 32; x < 48; ++x)
        for (int y = 0; y < 16; ++y)
            for (int z = 64; z < 80; ++z) terrain->setBlock(x, y, z, STONE);
    for (int y = 2; y < 15; ++y) terrain->setBlock(40, y, 70, BLOCK_AIR);  // a shaft closed at both ends
    SectionBuilder builder;
    std::vector<float> out;
    SectionGroups groups;
    builder.beginChunk(*terrain, 32, 48, 64, 80, 1.0f);
    builder.buildSection(0, out, groups);
    EXPECT_EQ(groups.connectivity, 0);
    builder.buildSection(1, out, groups);
    EXPECT_EQ(groups.connectivity, ALL_FACE_PAIRS);
    terrain->setBlock(40, 15, 70, BLOCK_AIR);
    builder.beginChunk(*terrain, 32, 48, 64, 80, 1.0f);
    builder.buildSection(0, out, groups);
    EXPECT_EQ(groups.connectivity, 0) << "still closed at the bottom";
    terrain->setBlock(40, 1, 70, BLOCK_AIR);
    terrain->setBlock(40, 0, 70, BLOCK_AIR);
    builder.beginChunk(*terrain, 32, 48, 64, 80, 1.0f);
    builder.buildSection(0, out, groups);
    EXPECT_EQ(groups.connectivity, bit(FACE_BOTTOM, FACE_TOP));
}

}  // namespace
