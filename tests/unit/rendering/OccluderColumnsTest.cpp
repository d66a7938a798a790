// The occluder boxes of the chunks in view: only opaque cells, and over a
// block seam the layers opaque on both sides.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <tuple>

#include "Rendering/Meshes/ColumnRuns.h"
#include "Rendering/OccluderColumns.h"

using namespace kw;

namespace {

using Cell = std::tuple<int, int, int>;
using Opaque = std::function<bool(int x, int y, int z)>;

// The four sections of chunk (i, j), from a world of opaque cells.
struct Chunk {
    ColumnRuns runs[4];
    const ColumnRuns* sections[4];
    Chunk(int i, int j, const Opaque& opaque) {
        for (int s = 0; s < 4; ++s) {
            uint16_t rows[16][16] = {};
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    for (int z = 0; z < 16; ++z)
                        if (opaque(16 * i + x, 16 * s + y, 16 * j + z)) rows[x][y] = uint16_t(rows[x][y] | (1u << z));
            computeColumnRuns(rows, runs[s]);
            sections[s] = &runs[s];
        }
    }
};

std::set<Cell> cellsOf(const Vec3& lo, const Vec3& hi) {
    std::set<Cell> cells;
    for (int x = int(lo.x); x < int(hi.x); ++x)
        for (int y = int(lo.y); y < int(hi.y); ++y)
            for (int z = int(lo.z); z < int(hi.z); ++z) cells.insert({x, y, z});
    return cells;
}

TEST(OccluderColumnsTest, ASeamBoxSpansBothBlocksThroughTheLayersOpaqueInBoth) {
    // Ground up to y 10 in the block at x 0..3 and to y 6 beside it at x
    // 4..7 (z 0..3), across a section boundary further up: a column of stone
    // from y 12 to 40 in the first block only.
    const Opaque opaque = [](int x, int y, int z) {
        if (z >= 4 || x >= 8) return false;
        if (x < 4) return y < 10 || (y >= 12 && y < 40);
        return y < 6;
    };
    Chunk chunk(0, 0, opaque);
    OccluderColumns columns;
    columns.addChunk(0, 0, chunk.sections);
    std::set<std::tuple<float, float, float, float, float, float>> boxes;
    columns.forEachBox(0, 0, [&](const Vec3& lo, const Vec3& hi) {
        boxes.insert({lo.x, lo.y, lo.z, hi.x, hi.y, hi.z});
    });
    const std::set<std::tuple<float, float, float, float, float, float>> expected = {
        {0, 0, 0, 4, 10, 4},  // the first block's ground
        // Its column: section 0 keeps only its tallest run (y 0..9), so the
        // column's box starts at section 1 and joins section 2's run.
        {0, 16, 0, 4, 40, 4},
        {4, 0, 0, 8, 6, 4},  // the second block
        {0, 0, 0, 8, 6, 4},  // over the seam between them
    };
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(columns.top(0, 0), 40);
    // Once forgotten, a chunk gives nothing.
    columns.clear();
    int after = 0;
    columns.forEachBox(0, 0, [&](const Vec3&, const Vec3&) { ++after; });
    EXPECT_EQ(after, 0);
}

// Hills with caves over 2 x 2 chunks: every box holds opaque cells only,
// and the single columns, joined into boxes where neighbours match, hold
// exactly the cells of each column's tallest run per section, joined.
TEST(OccluderColumnsTest, EveryBoxHoldsOpaqueCellsOnlyAndJoinedColumnsLoseNone) {
    std::mt19937 random(7);
    int height[32][32];
    for (auto& row : height)
        for (int& h : row) h = 0;
    for (int x = 0; x < 32; ++x)
        for (int z = 0; z < 32; ++z)
            height[x][z] = 20 + int(random() % 3) * 4 + (x / 8 + z / 8) % 3;  // terraces of a few heights
    const Opaque opaque = [&](int x, int y, int z) {
        if (x < 0 || x >= 32 || z < 0 || z >= 32 || y < 0 || y >= 64) return false;
        const bool cave = y >= 5 && y < 9 && (x + 2 * z) % 7 < 3;
        return y < height[x][z] && !cave;
    };
    Chunk chunks[2][2] = {{Chunk(0, 0, opaque), Chunk(0, 1, opaque)}, {Chunk(1, 0, opaque), Chunk(1, 1, opaque)}};
    OccluderColumns columns;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) columns.addChunk(i, j, chunks[i][j].sections);
    int boxes = 0;
    auto allOpaque = [&](const Vec3& lo, const Vec3& hi) {
        ++boxes;
        for (const Cell& c : cellsOf(lo, hi))
            ASSERT_TRUE(opaque(std::get<0>(c), std::get<1>(c), std::get<2>(c)))
                << std::get<0>(c) << " " << std::get<1>(c) << " " << std::get<2>(c);
    };
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            columns.forEachBox(i, j, allOpaque);
            for (int level = 0; level < COLUMN_RUN_LEVELS; ++level)
                OccluderColumns::forEachFineBox(i, j, chunks[i][j].sections, level, allOpaque);
        }
    EXPECT_GT(boxes, 100);

    // Each column's tallest run in each section, worked out cell by cell.
    std::set<Cell> expected;
    for (int x = 0; x < 32; ++x)
        for (int z = 0; z < 32; ++z)
            for (int s = 0; s < 4; ++s) {
                int bestLo = 0, best = 0;
                for (int lo = 0; lo < 16; ++lo) {
                    int n = 0;
                    while (lo + n < 16 && opaque(x, 16 * s + lo + n, z)) ++n;
                    if (n > best) {
                        best = n;
                        bestLo = lo;
                    }
                }
                for (int y = bestLo; y < bestLo + best; ++y) expected.insert({x, 16 * s + y, z});
            }
    std::set<Cell> covered;
    size_t volume = 0;
    int columnBoxes = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            OccluderColumns::forEachFineBox(i, j, chunks[i][j].sections, 0, [&](const Vec3& lo, const Vec3& hi) {
                const std::set<Cell> cells = cellsOf(lo, hi);
                volume += cells.size();
                covered.insert(cells.begin(), cells.end());
                ++columnBoxes;
            });
    EXPECT_EQ(covered, expected);
    EXPECT_EQ(volume, expected.size()) << "boxes overlap";
    // Neighbours of equal runs share a box.
    EXPECT_LT(columnBoxes, 32 * 32);
}

}  // namespace
