/*
 * Checks which chunks the renderer makes, deletes, rebuilds and relights as the camera moves and
 * the terrain changes. Moving the camera refills the build and delete queues, which creationStep
 * works through. blockChanged collects rebuild requests until applyChanges carries them out, and
 * relightStep has a queue of its own. The steps are paced by the global manual clock, so a test
 * decides how much work is due by advancing it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Rendering/ChunkMeshRenderer.h"
#include "Rendering/Meshes/ChunkMesh.h"
#include "World/Terrain.h"

using namespace kw;

namespace {

class ChunkMeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        useVertexArrays = true;  // meshes stay in memory: no GL context needed
        useManualClock(100000);
        terrain = std::make_unique<Terrain>(TERRAIN_FLAT, 1);
    }
    // Replaces the fixture's camera, to which the renderer holds a raw pointer, so a renderer from
    // an earlier call must be gone or no longer used. The view distance vd sets both reach and
    // pace.
    std::unique_ptr<ChunkMeshRenderer> makeRenderer(const Vec3& cameraPos, int32_t vd) {
        camera = std::make_unique<Camera>(40.0f, cameraPos, Vec3(0, 0, 1), Vec3(0, 1, 0));
        return std::make_unique<ChunkMeshRenderer>(terrain.get(), nullptr, camera.get(), nullptr,
                                                   ViewSettings{vd, buildAll});
    }
    bool buildAll = false;  // the "performance" memory mode
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<Camera> camera;
};

using Pairs = std::vector<std::pair<int, int>>;

Pairs pairsOf(const std::deque<ChunkRequest>& q) {
    Pairs out;
    for (const ChunkRequest& r : q) out.emplace_back(r.i, r.j);
    return out;
}

// View distances 4 and 5 share the largest radius, 10, and the shortest interval, 50 ms.
TEST_F(ChunkMeshRendererTest, RadiusAndPaceByViewDistance) {
    const int32_t radius[] = {1, 2, 3, 4, 10, 10};
    const uint32_t interval[] = {800, 400, 200, 100, 50, 50};
    for (int vd = 0; vd <= 5; ++vd) {
        EXPECT_EQ(chunkRadiusFor(vd), radius[vd]);
        EXPECT_EQ(stepIntervalFor(vd), interval[vd]);
    }
}

TEST_F(ChunkMeshRendererTest, CameraChunkAndRingOrder) {
    auto r = makeRenderer(Vec3(130.5f, 40, 70.2f), 0);
    int32_t ci, cj;
    // Chunks are 16 cells wide: 130.5 / 16 is in chunk 8 and 70.2 / 16 in chunk 4.
    ChunkMeshRenderer::cameraChunk(camera->getPosition(), ci, cj);
    EXPECT_EQ(ci, 8);
    EXPECT_EQ(cj, 4);
    EXPECT_TRUE(r->hasChunk(8, 4));
    EXPECT_EQ(r->chunkCount(), 1);
    // The constructor has already made the camera's own chunk, so only its eight neighbours wait.
    // The ring is queued as the column on the low i side, the one on the high side, then the two
    // chunks left between them.
    const Pairs ring1 = {{7, 3}, {7, 4}, {7, 5}, {9, 3}, {9, 4}, {9, 5}, {8, 3}, {8, 5}};
    EXPECT_EQ(pairsOf(r->getToBuild()), ring1);
    EXPECT_TRUE(r->getToDelete().empty());
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            EXPECT_EQ(r->isWithinReach(i, j, 8, 4), i >= 7 && i <= 9 && j >= 3 && j <= 5) << i << "," << j;
}

TEST_F(ChunkMeshRendererTest, FastStartThenOnePerInterval) {
    auto r = makeRenderer(Vec3(128.5f, 40, 128.5f), 4);  // reach 10: many chunks to make
    int32_t ci = 8, cj = 8;
    // First five seconds: one creation per frame.
    for (int frame = 0; frame < 5; ++frame) {
        const int before = r->chunkCount();
        r->creationStep(ci, cj);
        EXPECT_EQ(r->chunkCount(), before + 1);
        advanceManualClock(1000);
    }
    // Now 5000 ms after creation: one per 50 ms only.
    advanceManualClock(10);
    // The last creation was 1010 ms ago, so this call makes a chunk. The next call comes 20 ms
    // later and makes none; 30 ms after that exactly 50 ms have passed, which is enough.
    int before = r->chunkCount();
    r->creationStep(ci, cj);
    EXPECT_EQ(r->chunkCount(), before + 1);
    advanceManualClock(20);
    r->creationStep(ci, cj);
    EXPECT_EQ(r->chunkCount(), before + 1);
    advanceManualClock(30);
    r->creationStep(ci, cj);
    EXPECT_EQ(r->chunkCount(), before + 2);
}

TEST_F(ChunkMeshRendererTest, MovingOnQueuesRingBeyondReachAndDeletesAfterCreations) {
    auto r = makeRenderer(Vec3(130.5f, 40, 70.2f), 0);
    while (!r->getToBuild().empty()) r->creationStep(8, 4);
    ASSERT_EQ(r->chunkCount(), 9);
    camera->setPosition(Vec3(146.5f, 40, 70.2f));  // chunk (9, 4)
    // Reach is 1, so chunk 9 needs columns 8 to 10: column 7 falls out and column 10 is new, while
    // 8 and 9 stay untouched.
    EXPECT_EQ(pairsOf(r->getToDelete()), (Pairs{{7, 3}, {7, 4}, {7, 5}}));
    EXPECT_EQ(pairsOf(r->getToBuild()), (Pairs{{10, 3}, {10, 4}, {10, 5}}));
    // The clock stands still, so these steps fall in the fast first five seconds, when one call
    // does one piece of work. Three calls use up the creations and the next three the deletions.
    for (int step = 0; step < 3; ++step) r->creationStep(9, 4);
    EXPECT_TRUE(r->hasChunk(10, 5));
    EXPECT_TRUE(r->hasChunk(7, 3)) << "deletions wait until the creations are done";
    for (int step = 0; step < 3; ++step) r->creationStep(9, 4);
    EXPECT_FALSE(r->hasChunk(7, 3));
    EXPECT_FALSE(r->hasChunk(7, 5));
    EXPECT_EQ(r->chunkCount(), 9);
    // A camera outside the grid schedules nothing.
    camera->setPosition(Vec3(-40, 40, 70));
    // 300 / 16 is chunk 18, past the last one, 15.
    camera->setPosition(Vec3(300, 40, 70));
    EXPECT_TRUE(r->getToBuild().empty());
    EXPECT_TRUE(r->getToDelete().empty());
}

struct EdgeCase {
    int x;
    // The changed chunk is expected first with the cell's y; a neighbour follows with y -1, which
    // asks for the whole chunk and not one height.
    std::vector<std::pair<int, int>> chunks;  // (i, y)
};

TEST_F(ChunkMeshRendererTest, ChangesReachTheNeighbourAcrossAnEdge) {
    // Cell 32 is the first of chunk 2 and so touches chunk 1; cell 31 is the last of chunk 1 and
    // touches chunk 2. Cells 0 and 255 lie on the edge of the world, where there is no neighbour,
    // and 40 is inside its chunk.
    const EdgeCase cases[] = {
        {32, {{2, 20}, {1, -1}}}, {31, {{1, 20}, {2, -1}}}, {0, {{0, 20}}}, {255, {{15, 20}}}, {40, {{2, 20}}},
    };
    for (const EdgeCase& c : cases) {
        auto r = makeRenderer(Vec3(128.5f, 40, 128.5f), 0);
        r->blockChanged(BlockPos(c.x, 20, 70));  // local z 6: no z neighbour
        const auto& changes = r->getChanges();
        ASSERT_EQ(changes.size(), c.chunks.size()) << c.x;
        for (size_t k = 0; k < changes.size(); ++k) {
            EXPECT_EQ(changes[k].i, c.chunks[k].first) << c.x;
            EXPECT_EQ(changes[k].j, 4) << c.x;
            EXPECT_EQ(changes[k].y, c.chunks[k].second) << c.x;
            EXPECT_FALSE(changes[k].entities);
        }
    }
    auto r = makeRenderer(Vec3(128.5f, 40, 128.5f), 0);
    // x 32 and z 48 are both the first cells of chunk (2, 3). The requests come as the chunk
    // itself, its x neighbour, then its z neighbour (2, 2); the chunk diagonally across gets none.
    r->blockChanged(BlockPos(32, 20, 48));  // a corner: x and z neighbours both
    ASSERT_EQ(r->getChanges().size(), 3u);
    EXPECT_EQ(r->getChanges()[2].i, 2);
    EXPECT_EQ(r->getChanges()[2].j, 2);
}

// Two changes at the same y stay one request for that y. A second height cannot be kept beside the
// first, so the request widens to y -1, the whole chunk.
TEST_F(ChunkMeshRendererTest, ChangesInOneChunkMerge) {
    auto r = makeRenderer(Vec3(128.5f, 40, 128.5f), 0);
    r->blockChanged(BlockPos(133, 5, 133));
    r->blockChanged(BlockPos(134, 5, 134));
    ASSERT_EQ(r->getChanges().size(), 1u);
    EXPECT_EQ(r->getChanges()[0].y, 5);
    r->blockChanged(BlockPos(135, 40, 135));
    ASSERT_EQ(r->getChanges().size(), 1u);
    EXPECT_EQ(r->getChanges()[0].y, -1);
}

// Passes on cell news only. Entity news has to reach the renderer by another way, which is why the
// test below can tell the two apart.
struct Forward : Observer<BlockPos> {
    ChunkMeshRenderer* renderer = nullptr;
    void notify(const BlockPos& p) override { renderer->blockChanged(p); }
};

TEST_F(ChunkMeshRendererTest, EntityAndCellNewsAreSeparateRequests) {
    auto r = makeRenderer(Vec3(128.5f, 40, 128.5f), 0);
    Forward forward;
    forward.renderer = r.get();
    terrain->addObserver(&forward);
    // A light sprite is told twice: once as entity news, once as cell news.
    Entity light;
    light.x = 53;
    light.y = 3;
    light.z = 53;
    light.type = ENTITY_LIGHT;
    light.dir = 5;
    ASSERT_TRUE(terrain->addEntity(light));
    const auto& changes = r->getChanges();
    // Both requests are for chunk (3, 3), since 53 / 16 is 3, yet they must not merge: one
    // concerns entities and the other the blocks of the chunk.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].entities);
    EXPECT_FALSE(changes[1].entities);
    EXPECT_EQ(changes[0].i, 3);
    EXPECT_EQ(changes[1].j, 3);
    EXPECT_EQ(changes[1].y, 3);
}

TEST_F(ChunkMeshRendererTest, ChangeInMissingChunkIsDroppedWithoutHoldingUpOthers) {
    auto r = makeRenderer(Vec3(130.5f, 40, 70.2f), 0);
    ASSERT_FALSE(r->hasChunk(0, 0));
    ChunkMesh* camChunk = r->chunkAt(8, 4);
    ASSERT_FALSE(camChunk->hasSection(1));
    // The request for the missing chunk is queued first on purpose: a single applyChanges has to
    // discard it and still reach the second. y 20 lies in section 1, which covers 16 to 31 and is
    // built here for the first time.
    r->blockChanged(BlockPos(5, 20, 5));     // chunk (0, 0): missing
    r->blockChanged(BlockPos(133, 20, 70));  // chunk (8, 4)
    r->applyChanges();
    EXPECT_TRUE(r->getChanges().empty());
    EXPECT_TRUE(camChunk->hasSection(1));
}

TEST_F(ChunkMeshRendererTest, DaylightChangeRelightsOneChunkPerInterval) {
    auto r = makeRenderer(Vec3(130.5f, 40, 70.2f), 0);
    while (!r->getToBuild().empty()) r->creationStep(8, 4);
    // Passing true queues the nine chunks, and the first is relit in the same call, leaving 8.
    // After that the interval for view distance 0 applies, 800 ms, so the call at 801 ms takes the
    // next.
    r->relightStep(true);
    EXPECT_EQ(r->relightQueueLength(), 8u) << "the first one went at once";
    r->relightStep(false);
    EXPECT_EQ(r->relightQueueLength(), 8u);
    advanceManualClock(801);
    r->relightStep(false);
    EXPECT_EQ(r->relightQueueLength(), 7u);
    // A second change before the queue is through adds back only the two chunks already relit.
    r->relightStep(true);
    // Seven were still waiting and two come back, which makes 9. No time has passed since the last
    // relight, so this call takes none off again.
    EXPECT_EQ(r->relightQueueLength(), 9u);
}

TEST_F(ChunkMeshRendererTest, PerformanceModeMakesEveryChunkAtOnce) {
    buildAll = true;
    auto r = makeRenderer(Vec3(130.5f, 40, 70.2f), 0);
    // The grid is 16 by 16 chunks, and with all of them made a moving camera has nothing to queue
    // for building or deletion.
    EXPECT_EQ(r->chunkCount(), 256);
    EXPECT_TRUE(r->chunkAt(0, 15)->hasSection(3));
    camera->setPosition(Vec3(10, 40, 10));
    EXPECT_TRUE(r->getToBuild().empty());
    EXPECT_TRUE(r->getToDelete().empty());
}

}  // namespace
