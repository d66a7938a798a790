// When a chunk's sections are built: at once, lazily, and after changes.
#include <gtest/gtest.h>

#include <set>

#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "MeshTestSupport.h"
#include "Rendering/Meshes/ChunkMesh.h"
#include "Rendering/OccluderRaster.h"

using namespace kw;

namespace {

class ChunkMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        useVertexArrays = true;
        useManualClock(50000);
        terrain = kwtest::emptyTerrain();
    }

    std::set<int> builtSections(const ChunkMesh& chunk) {
        std::set<int> out;
        for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) {
            if (chunk.hasSection(s)) out.insert(s);
        }
        return out;
    }

    // What facingRunsInSight sends of section 1 of the chunk at x 32..48,
    // z 16..32, built from the terrain, seen from ROW_EYE along +z with one
    // occluder box from lo to hi in the raster (none when hi.x <= lo.x).
    struct SightRuns {
        int32_t firsts[MAX_FACING_RUNS], counts[MAX_FACING_RUNS];
        int runs = 0;
        int32_t hidden = 0;
    };
    static constexpr float ROW_EYE[3] = {40.5f, 24.5f, 10.5f};
    SightRuns runsBehind(const Vec3& lo, const Vec3& hi) {
        scrW = 800;
        scrH = 480;
        if (!rowChunk) {
            rowChunk = std::make_unique<ChunkMesh>(terrain.get(), scratch, 32, 48, 16, 32, false, 1.0f);
            rowChunk->buildSection(1, day);
        }
        const Vec3 eye(ROW_EYE[0], ROW_EYE[1], ROW_EYE[2]);
        const Camera camera(40.0f, eye, Vec3(0, 0, 1), Vec3(0, 1, 0));
        OccluderRaster raster;
        raster.begin(camera.view, camera.projection);
        if (hi.x > lo.x) raster.addOccluder(lo, hi);
        SightRuns out;
        out.runs = facingRunsInSight(rowChunk->getGroups(1), eye, raster, out.firsts, out.counts, out.hidden);
        return out;
    }

    float day = 1.0f;
    std::unique_ptr<Terrain> terrain;
    ChunkBuildScratch scratch;
    std::unique_ptr<ChunkMesh> rowChunk;
};

TEST_F(ChunkMeshTest, BoundsCoverTheColumn) {
    ChunkMesh chunk(terrain.get(), scratch, 32, 48, 16, 32, false, 1.0f);
    EXPECT_EQ(chunk.getBounds().min, Vec3(32, 0, 16));
    EXPECT_EQ(chunk.getBounds().max, Vec3(48, 64, 32));
    EXPECT_TRUE(builtSections(chunk).empty());
    EXPECT_EQ(chunk.getSection(0), nullptr);
    EXPECT_EQ(chunk.getLastLazyBuild(), 0u);
}

TEST_F(ChunkMeshTest, PerformanceModeBuildsEverySectionAtOnce) {
    terrain->setBlock(40, 50, 20, 3);
    ChunkMesh chunk(terrain.get(), scratch, 32, 48, 16, 32, true, 1.0f);
    EXPECT_EQ(builtSections(chunk), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(chunk.getSection(3)->getVertexCount(), 24);
    EXPECT_EQ(chunk.getSection(0)->getVertexCount(), 0);
    EXPECT_EQ(chunk.buildDueSection(0, day), -1);
}

TEST_F(ChunkMeshTest, RebuildTouchesTheSectionAndItsBoundaryNeighbour) {
    const struct {
        int y;
        std::set<int> sections;
    } cases[] = {{0, {0}},     {15, {0, 1}}, {16, {0, 1}}, {17, {1}}, {31, {1, 2}}, {32, {1, 2}},
                 {47, {2, 3}}, {48, {2, 3}}, {63, {3}},    {64, {}},  {100, {}},    {-20, {}}};
    for (const auto& c : cases) {
        ChunkMesh chunk(terrain.get(), scratch, 0, 16, 0, 16, false, 1.0f);
        chunk.rebuild(c.y, day);
        EXPECT_EQ(builtSections(chunk), c.sections) << "y = " << c.y;
    }
}

TEST_F(ChunkMeshTest, BoundaryChangeRefreshesTheFaceAcrossIt) {
    terrain->setBlock(8, 15, 8, 3);
    terrain->setBlock(8, 16, 8, 3);
    ChunkMesh chunk(terrain.get(), scratch, 0, 16, 0, 16, false, 1.0f);
    chunk.rebuild(16, day);
    EXPECT_EQ(chunk.getSection(0)->getVertexCount(), 20);  // its top is covered
    terrain->setBlock(8, 16, 8, 0);
    chunk.rebuild(16, day);
    EXPECT_EQ(chunk.getSection(1)->getVertexCount(), 0);
    EXPECT_EQ(chunk.getSection(0)->getVertexCount(), 24);  // the top now shows
}

TEST_F(ChunkMeshTest, RebuildAllKeepsMissingSectionsMissing) {
    terrain->setBlock(8, 5, 8, 3);
    ChunkMesh chunk(terrain.get(), scratch, 0, 16, 0, 16, false, 1.0f);
    chunk.buildSection(0, day);
    chunk.buildSection(1, day);
    chunk.rebuild(-1, 0.5f);
    EXPECT_EQ(builtSections(chunk), (std::set<int>{0, 1}));
    // The rebuilt section carries the new daylight (the top face is last).
    EXPECT_FLOAT_EQ(kwtest::sectionVerticesOf(*chunk.getSection(0)).back().r, 0.5f);
}

TEST_F(ChunkMeshTest, SectionsOutsideTheChunkAreIgnored) {
    ChunkMesh chunk(terrain.get(), scratch, 0, 16, 0, 16, false, 1.0f);
    chunk.buildSection(4, day);
    chunk.buildSection(-1, day);
    EXPECT_TRUE(builtSections(chunk).empty());
    EXPECT_FALSE(chunk.hasSection(7));
}

TEST_F(ChunkMeshTest, LazyBuildTakesTheCameraSectionFirstThenOnePerSecond) {
    ChunkMesh chunk(terrain.get(), scratch, 0, 16, 0, 16, false, 1.0f);
    EXPECT_EQ(chunk.buildDueSection(40, day), 2);
    EXPECT_EQ(chunk.getLastLazyBuild(), 50000u);
    advanceManualClock(500);
    EXPECT_EQ(chunk.buildDueSection(40, day), -1);
    advanceManualClock(500);
    EXPECT_EQ(chunk.buildDueSection(40, day), -1) << "exactly a second is not enough";
    advanceManualClock(1);
    EXPECT_EQ(chunk.buildDueSection(40, day), 0) << "the camera's section exists: the lowest missing one";
    advanceManualClock(1001);
    EXPECT_EQ(chunk.buildDueSection(40, day), 1);
    advanceManualClock(1001);
    EXPECT_EQ(chunk.buildDueSection(40, day), 3);
    advanceManualClock(5000);
    EXPECT_EQ(chunk.buildDueSection(40, day), -1);
    EXPECT_EQ(builtSections(chunk), (std::set<int>{0, 1, 2, 3}));
}

TEST_F(ChunkMeshTest, LazyBuildWithTheCameraOutsideTheColumn) {
    const struct {
        int cameraY;
        int first;
    } cases[] = {{70, 0}, {-20, 0}, {63, 3}, {0, 0}, {16, 1}};
    for (const auto& c : cases) {
        ChunkMesh chunk(terrain.get(), scratch, 0, 16, 0, 16, false, 1.0f);
        EXPECT_EQ(chunk.buildDueSection(c.cameraY, day), c.first) << "camera y " << c.cameraY;
    }
}

TEST_F(ChunkMeshTest, LazyClockSurvivesTheTickCounterWrapping) {
    setManualClock(0xFFFFFF00u);
    ChunkMesh chunk(terrain.get(), scratch, 0, 16, 0, 16, false, 1.0f);
    EXPECT_EQ(chunk.buildDueSection(20, day), 1);
    advanceManualClock(600);  // wraps past zero
    EXPECT_EQ(chunk.buildDueSection(20, day), -1);
    advanceManualClock(500);
    EXPECT_EQ(chunk.buildDueSection(20, day), 0);
}

TEST_F(ChunkMeshTest, SharedScratchServesLargeAndSmallSections) {
    // A section full of fences needs far more room than one cube; building
    // them one after the other must give each its own exact contents.
    for (int x = 0; x < 16; ++x)
        for (int y = 16; y < 32; ++y)
            for (int z = 0; z < 16; ++z) terrain->setBlock(x, y, z, BLOCK_FENCE);
    terrain->setBlock(20, 5, 4, 3);
    ChunkMesh fences(terrain.get(), scratch, 0, 16, 0, 16, false, 1.0f);
    ChunkMesh cube(terrain.get(), scratch, 16, 32, 0, 16, false, 1.0f);
    cube.buildSection(0, day);
    fences.buildSection(1, day);
    cube.rebuild(5, day);
    EXPECT_EQ(cube.getSection(0)->getVertexCount(), 24);
    // Every fence joins its neighbours: 4096 posts, 2 x 16 x 16 x 15 arms.
    EXPECT_EQ(fences.getSection(1)->getVertexCount(), 4096 * 24 + 2 * 16 * 16 * 15 * 2 * 16);
    // The buffer kept the fences' size for the builds after them.
    EXPECT_GE(scratch.floats.size(), size_t(4096 * 24 + 2 * 16 * 16 * 15 * 2 * 16) * 9);
}

}  // namespace

namespace {

// Which face groups the chunk pass sends for an eye in, beside and
// diagonal to chunk x 32..48, z 16..32. Two blocks in opposite corners of
// section 1 (y 16..32) put its face planes at the section's extremes: +x
// faces from x = 33 on, -x faces up to x = 47, tops from 17, bottoms up to
// 31, +z from 17, -z up to 31.
TEST_F(ChunkMeshTest, GroupsThatCanFaceTheEye) {
    terrain->setBlock(32, 16, 16, 3);
    terrain->setBlock(47, 31, 31, 3);
    ChunkMesh chunk(terrain.get(), scratch, 32, 48, 16, 32, false, 1.0f);
    chunk.buildSection(1, day);
    const unsigned PZ = 1u << FACE_POS_Z, NZ = 1u << FACE_NEG_Z, NX = 1u << FACE_NEG_X, PX = 1u << FACE_POS_X,
                   BOTTOM = 1u << FACE_BOTTOM, TOP = 1u << FACE_TOP;
    const struct {
        const char* where;
        Vec3 eye;
        unsigned groups;
    } cases[] = {
        {"inside", {40, 24, 24}, PZ | NZ | NX | PX | BOTTOM | TOP},
        {"east of it", {60, 24, 24}, PZ | NZ | PX | BOTTOM | TOP},
        {"west of it", {20, 24, 24}, PZ | NZ | NX | BOTTOM | TOP},
        {"diagonal, above, south-west", {20, 40, 10}, NZ | NX | TOP},
        {"diagonal, below, north-east", {50, 5, 40}, PZ | PX | BOTTOM},
        {"on the lowest +x plane: edge-on", {33, 24, 24}, PZ | NZ | NX | BOTTOM | TOP},
        {"just past it", {33.001f, 24, 24}, PZ | NZ | NX | PX | BOTTOM | TOP},
        {"on the highest bottom plane", {40, 31, 24}, PZ | NZ | NX | PX | TOP},
    };
    for (const auto& c : cases) EXPECT_EQ(facingGroups(chunk.getGroups(1), c.eye), c.groups) << c.where;
    // An empty section has nothing to draw from anywhere.
    chunk.buildSection(3, day);
    EXPECT_EQ(facingGroups(chunk.getGroups(3), Vec3(40, 24, 24)), 0u);
}

// Inside a section only the layers that can hold a face turned to the eye
// are sent. One isolated cube per layer along the diagonal of section 1 of
// chunk x 32..48, z 16..32 gives every group four vertices in every layer.
TEST_F(ChunkMeshTest, LayersThatCanFaceTheEye) {
    for (int l = 0; l < 16; ++l) terrain->setBlock(32 + l, 16 + l, 16 + l, 3);
    ChunkMesh chunk(terrain.get(), scratch, 32, 48, 16, 32, false, 1.0f);
    chunk.buildSection(1, day);
    const SectionGroups& groups = chunk.getGroups(1);
    const struct {
        const char* where;
        Vec3 eye;
        int layers[FACE_COUNT];  // +z, -z, -x, +x, bottom, top
    } cases[] = {
        // x = 40.2: +x faces of cells 32..39 (planes 33..40); -x faces of
        // cells 41..47 and, by the half-cell rule, of cell 40 (plane 40,
        // facing away). Likewise z = 20 sends the +z faces of cells 16..19,
        // the last one edge-on.
        {"inside, x 40.2 y 24.7 z 20", {40.2f, 24.7f, 20.0f}, {4, 12, 8, 8, 7, 9}},
        {"inside, x 40.7", {40.7f, 24.7f, 20.0f}, {4, 12, 7, 9, 7, 9}},
        {"in a cell's middle: neither face of that cell", {40.5f, 24.5f, 16.5f}, {0, 15, 7, 8, 7, 8}},
        {"beside it, east", {60, 24.7f, 20}, {4, 12, 0, 16, 7, 9}},
        {"beside it, west, below", {10, 5, 20}, {4, 12, 16, 0, 16, 0}},
        {"diagonal, above, north-east", {50, 40, 40}, {16, 0, 0, 16, 0, 16}},
    };
    for (const auto& c : cases) {
        for (int g = 0; g < FACE_COUNT; ++g)
            EXPECT_EQ(facingRange(groups, g, c.eye).count, 4 * c.layers[g]) << c.where << ", group " << g;
        int32_t firsts[FACE_COUNT], counts[FACE_COUNT];
        const int runs = facingRuns(groups, c.eye, true, firsts, counts);
        int total = 0, expected = 0;
        for (int r = 0; r < runs; ++r) {
            total += counts[r];
            if (r > 0) {
                EXPECT_GT(firsts[r], firsts[r - 1] + counts[r - 1]) << c.where << ": touching runs are joined";
            }
        }
        for (int g = 0; g < FACE_COUNT; ++g) expected += 4 * c.layers[g];
        EXPECT_EQ(total, expected) << c.where;
    }
    // Without culling: the whole section as one run.
    int32_t firsts[FACE_COUNT], counts[FACE_COUNT];
    ASSERT_EQ(facingRuns(groups, Vec3(40, 24, 20), false, firsts, counts), 1);
    EXPECT_EQ(firsts[0], 0);
    EXPECT_EQ(counts[0], 16 * 24);
}

// Layers of a drawn section whose faces lie behind nearer opaque boxes are
// left out. Four cubes in a row ahead of the eye each show only the face
// turned to it, one per layer of the -z group: a wall hides those more than
// a cell behind its front, and nothing else.
TEST_F(ChunkMeshTest, LayersBehindTheOccludersAreLeftOut) {
    for (int z : {18, 22, 26, 30}) terrain->setBlock(40, 24, z, 3);
    const struct {
        const char* wall;
        Vec3 lo, hi;
        std::vector<int> shown;  // z of the cubes whose faces are sent
    } cases[] = {
        {"none", {0, 0, 0}, {0, 0, 0}, {18, 22, 26, 30}},
        {"at z 24", {30, 14, 24}, {51, 35, 25}, {18, 22}},
        {"at z 20", {30, 14, 20}, {51, 35, 21}, {18}},
        {"at z 21.5, 0.5 in front of a face", {30, 14, 21.5f}, {51, 35, 21.7f}, {18, 22}},
        {"beside the row", {42, 14, 20}, {60, 35, 21}, {18, 22, 26, 30}},
        {"below the row", {30, 14, 20}, {51, 23.9f, 21}, {18, 22, 26, 30}},
    };
    for (const auto& c : cases) {
        const SightRuns sent = runsBehind(c.lo, c.hi);
        const SectionGroups& groups = rowChunk->getGroups(1);
        std::vector<int> shown;
        for (int r = 0; r < sent.runs; ++r)
            for (int32_t v = sent.firsts[r]; v < sent.firsts[r] + sent.counts[r]; v += 4)
                for (int l = 0; l < SECTION_LAYERS; ++l)
                    if (v >= groups.layerStart[FACE_NEG_Z][l] && v < groups.layerStart[FACE_NEG_Z][l + 1])
                        shown.push_back(16 + l);
        EXPECT_EQ(shown, c.shown) << c.wall;
        EXPECT_EQ(sent.hidden, int32_t(4 - c.shown.size())) << c.wall;
        for (int r = 1; r < sent.runs; ++r)
            EXPECT_GT(sent.firsts[r], sent.firsts[r - 1] + sent.counts[r - 1]) << c.wall;
    }
}

// A layer seen in part is sent band by band: a row of 16 cubes shows 16
// faces in one layer (two kinds in turn, which never join), in bands of
// four columns; a wall in front of the left half hides the two bands
// behind it and no more.
TEST_F(ChunkMeshTest, TheHiddenBandsOfALayerSeenInPartAreLeftOut) {
    for (int x = 32; x < 48; ++x) terrain->setBlock(x, 24, 26, x % 2 ? 3 : 4);
    const struct {
        const char* wall;
        float right;     // the wall's +x side
        int firstShown;  // x of the first cube whose face is sent
    } cases[] = {
        {"none", 0, 32},
        {"to x 41: two bands", 41, 40},
        {"to x 39: one band", 39, 36},
        {"to x 35.5: none whole", 35.5f, 32},
    };
    for (const auto& c : cases) {
        const SightRuns sent = c.right > 0 ? runsBehind(Vec3(10, 14, 24), Vec3(c.right, 35, 25)) : runsBehind({}, {});
        const SectionGroups& groups = rowChunk->getGroups(1);
        ASSERT_EQ(sent.runs, 1) << c.wall;
        EXPECT_EQ(sent.hidden, 0) << c.wall;
        // The row's faces come in x order, four vertices each, and end the -z group.
        EXPECT_EQ(sent.firsts[0], groups.layerStart[FACE_NEG_Z][10] + 4 * (c.firstShown - 32)) << c.wall;
        EXPECT_EQ(sent.firsts[0] + sent.counts[0], groups.layerStart[FACE_NEG_Z][11]) << c.wall;
    }
}

// The occluder boxes follow the cells the section was last built from: a
// dig shows in them after the rebuild, not before.
TEST_F(ChunkMeshTest, ColumnRunsFollowTheLastBuild) {
    for (int x = 32; x < 48; ++x)
        for (int z = 16; z < 32; ++z)
            for (int y = 0; y < 20; ++y) terrain->setBlock(x, y, z, 3);
    ChunkMesh chunk(terrain.get(), scratch, 32, 48, 16, 32, true, 1.0f);
    const int column = (40 - 32) * 16 + (20 - 16);
    EXPECT_EQ(chunk.getColumnRuns(1).lo[0][column], 0);
    EXPECT_EQ(chunk.getColumnRuns(1).hi[0][column], 4);  // y 16..19
    terrain->setBlock(40, 18, 20, BLOCK_AIR);
    EXPECT_EQ(chunk.getColumnRuns(1).hi[0][column], 4) << "not rebuilt yet";
    chunk.rebuild(18, day);
    EXPECT_EQ(chunk.getColumnRuns(1).hi[0][column], 2);
    // The 4 x 4 block around it loses the same layers; the next block keeps them.
    EXPECT_EQ(chunk.getColumnRuns(1).hi[2][(8 / 4) * 4 + 4 / 4], 2);
    EXPECT_EQ(chunk.getColumnRuns(1).hi[2][(8 / 4) * 4 + 8 / 4], 4);
    // A section never built has no boxes.
    ChunkMesh lazy(terrain.get(), scratch, 32, 48, 16, 32, false, 1.0f);
    EXPECT_EQ(lazy.getColumnRuns(0).hi[2][0], 0);
}

}  // namespace
