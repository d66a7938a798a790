/*
 * Follows a cloud of block particles from its random draws to its end, on a clock that the tests
 * move by hand. drawBurstCloud takes the random numbers, buildParticles turns them into coloured,
 * textured points, and cloudPoseAt gives the cloud's size and height for a phase, which Animation
 * derives from the time passed. BlockExplAnimManager hands each cloud to a callback and drops
 * those for which it returns false. The manual clock is shared state, so a test that depends on
 * time sets it before it starts an animation.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Core/Random.h"
#include "Framework/Clock.h"
#include "MeshTestSupport.h"
#include "Rendering/Animation.h"
#include "Rendering/BlockExplAnim.h"

using namespace kw;
using kwtest::Vertex;

namespace {

TEST(AnimationTest, LimitedAnimationStopsJustAfterItsDuration) {
    useManualClock(1000);
    Animation a(500);
    EXPECT_FALSE(a.update()) << "not started";
    a.start();
    advanceManualClock(500);
    EXPECT_TRUE(a.update());
    // The phase grows by 6 a second, so 500 ms give 3.0. The duration itself still counts as
    // running; one millisecond more ends it and puts the phase back to 0.
    EXPECT_FLOAT_EQ(a.getPhase(), 3.0f);
    advanceManualClock(1);
    EXPECT_FALSE(a.update());
    EXPECT_FALSE(a.isRunning());
    EXPECT_EQ(a.getPhase(), 0.0f);
}

TEST(AnimationTest, UnlimitedAnimationRunsAcrossTheTickWrap) {
    useManualClock(0xFFFFFFF0u);
    // A duration of 0 means no end. The clock starts 16 ms before the 32-bit counter wraps, and a
    // million milliseconds still give a phase of 6000.
    Animation a(0);
    a.start();
    advanceManualClock(1000000);
    EXPECT_TRUE(a.update());
    EXPECT_FLOAT_EQ(a.getPhase(), 6000.0f);

    Animation limited(500);
    // 256 ms before the wrap, so 400 ms later the clock reads 144. The unsigned difference is
    // still 400, and 0.4 s times 6 is 2.4.
    setManualClock(0xFFFFFF00u);
    limited.start();
    advanceManualClock(400);  // wraps past zero: 400 ms, not four billion
    EXPECT_TRUE(limited.update());
    EXPECT_FLOAT_EQ(limited.getPhase(), 2.4f);
}

TEST(ParticlesTest, UseThreeDrawsPerParticleInOrder) {
    GameRandom replay(99);
    // Three draws for each of 100 particles, and one more to show where the generator stands once
    // the cloud is done.
    std::vector<int> draws(301);
    for (int& d : draws) d = replay.next();
    GameRandom random(99);
    const BurstCloud cloud = drawBurstCloud(BlockPos{4, 5, 6}, 13, 2, random);
    EXPECT_EQ(random.next(), draws[300]) << "exactly 300 draws";
    EXPECT_EQ(cloud.cell, BlockPos(4, 5, 6));
    EXPECT_EQ(cloud.floorY, 2);
    float out[PARTICLE_FLOATS];
    buildParticles(cloud, 0.7f, out);
    const auto vs = kwtest::verticesOf(out, PARTICLE_FLOATS);
    ASSERT_EQ(vs.size(), 100u);
    // Seed 99 draws 988039572, 1878189524, 2021321749, ...: offsets 0.45, 0.23,
    // 0.14 for the first particle. Tile 13 is cell (1, 5).
    const struct {
        // An offset less 0.5 is the position: 0.45 gives x = -0.05. The x and z offsets also
        // choose the texel, in cells a sixteenth of the texture wide: u = (5 + 0.45) / 16 =
        // 0.340625 and v = (1 + 0.14) / 16 = 0.07125. A particle thus shows the spot of the tile
        // that it starts from.
        float x, y, z, u, v;
    } first[3] = {
        {-0.05f, -0.27f, -0.36f, 0.340625f, 0.07125f},
        {0.14f, 0.02f, 0.05f, 0.3525f, 0.096875f},
        {-0.44f, 0.44f, 0.47f, 0.31625f, 0.123125f},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(vs[i].x, first[i].x, 1e-6f) << i;
        EXPECT_NEAR(vs[i].y, first[i].y, 1e-6f) << i;
        EXPECT_NEAR(vs[i].z, first[i].z, 1e-6f) << i;
        EXPECT_NEAR(vs[i].u, first[i].u, 1e-6f) << i;
        EXPECT_NEAR(vs[i].v, first[i].v, 1e-6f) << i;
    }
    for (const Vertex& v : vs) {
        EXPECT_EQ(v.r, 0.7f);
        EXPECT_EQ(v.g, 0.7f);
        EXPECT_EQ(v.b, 0.7f);
        EXPECT_EQ(v.a, 1.0f);
    }
}

TEST(ParticlesTest, TexelsStayInsideTheTileCell) {
    // Tiles are numbered eight to a row: 46 is 5 times 8 plus 6, so cell (5, 6). 0 and 63 are the
    // first and last cells, where a slip past the edge would leave the numbered tiles.
    const struct {
        int tile;
        TexCell cell;
    } cases[] = {{46, {5, 6}}, {0, {0, 0}}, {6, {0, 6}}, {45, {5, 5}}, {63, {7, 7}}};
    for (const auto& c : cases) {
        float out[PARTICLE_FLOATS];
        GameRandom random(5);
        buildParticles(drawBurstCloud(BlockPos{0, 0, 0}, c.tile, 0, random), 1.0f, out);
        for (const Vertex& v : kwtest::verticesOf(out, PARTICLE_FLOATS)) {
            ASSERT_EQ(kwtest::cellAt(v.u, v.v), c.cell) << "tile " << c.tile;
            ASSERT_TRUE(v.x > -0.5f && v.x < 0.5f && v.y > -0.5f && v.y < 0.5f);
        }
    }
}

TEST(CloudPoseTest, SwellsLiftsAndFalls) {
    // The lift is 0.25 less 0.2 times the phase squared: at phase 3 that is 0.25 - 1.8 = -1.55.
    // The scale has reached 1.3 by phase 1 and is the same at 3, while the fall goes on.
    const struct {
        float phase, scale, lift;
    } cases[] = {{0.0f, 1.0f, 0.25f}, {0.5f, 1.2f, 0.2f}, {1.0f, 1.3f, 0.05f}, {3.0f, 1.3f, -1.55f}};
    for (const auto& c : cases) {
        const CloudPose p = cloudPoseAt(10, c.phase);
        EXPECT_FLOAT_EQ(p.scale, c.scale) << c.phase;
        EXPECT_FLOAT_EQ(p.lift, c.lift) << c.phase;
        EXPECT_FLOAT_EQ(p.centreY, 10 + c.lift + 0.5f) << c.phase;
    }
}

class BlockExplAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        useVertexArrays = true;
        useManualClock(10000);
        terrain = kwtest::emptyTerrain();
    }
    // The clouds and the manager are given a bare pointer to this terrain. They are locals of the
    // tests and so are gone before the fixture frees it.
    std::unique_ptr<Terrain> terrain;
};

// A cloud of tile `tile` at (x, y, z) falling to floorY.
BurstCloud cloudAt(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY) {
    // A fixed seed: these tests look at place, light and lifetime, not at where single particles
    // fly.
    GameRandom random(1);
    return drawBurstCloud(BlockPos{x, y, z}, tile, floorY, random);
}

// Draws without GL: the pose alone decides whether the cloud lives on.
bool poseOnly(BlockExplAnim& cloud) { return cloud.isAboveFloor(cloud.pose()); }

TEST_F(BlockExplAnimTest, CloudIsLitByDaylightHalvedUnderARoof) {
    // One block at height 30 is the roof: the cloud at 40 in the same column is above it and keeps
    // 0.8, the one at 20 is beneath it and gets 0.4.
    terrain->setBlock(5, 30, 5, 3);
    BlockExplAnim open(cloudAt(5, 40, 5, 2, 30), 0.8f, VertexComponents{}, terrain.get());
    BlockExplAnim covered(cloudAt(5, 20, 5, 2, 10), 0.8f, VertexComponents{}, terrain.get());
    EXPECT_TRUE(open.isRunning());
    EXPECT_EQ(open.getPoints().getVertexCount(), 100);
    EXPECT_FLOAT_EQ(kwtest::verticesOf(open.getPoints())[0].r, 0.8f);
    EXPECT_FLOAT_EQ(kwtest::verticesOf(covered.getPoints())[0].r, 0.4f);
}

TEST_F(BlockExplAnimTest, CloudFallsThroughItsFloorOnTime) {
    // From an explosion (floor y - 4) the cloud lasts about 812 ms.
    BlockExplAnimManager manager(terrain.get());
    // The centre starts at 20.75 and meets the floor at 16 when the lift is -4.5, at a phase of
    // about 4.873. At 6 a second that is just over 812 ms, so the cloud is there at 812 and gone
    // at 813.
    manager.add(cloudAt(5, 20, 5, 46, 16), 0.8f);
    manager.updateAndDraw(poseOnly);
    EXPECT_EQ(manager.cloudCount(), 1u);
    EXPECT_FLOAT_EQ(manager.cloud(0).pose().lift, 0.25f);
    advanceManualClock(812);
    manager.updateAndDraw(poseOnly);
    EXPECT_EQ(manager.cloudCount(), 1u);
    advanceManualClock(1);
    manager.updateAndDraw(poseOnly);
    EXPECT_EQ(manager.cloudCount(), 0u);
}

TEST_F(BlockExplAnimTest, CloudStartingBelowItsFloorEndsAtOnceWithoutDisturbingOthers) {
    BlockExplAnimManager manager(terrain.get());
    manager.add(cloudAt(1, 20, 1, 0, 10), 0.8f);
    manager.add(cloudAt(2, 20, 2, 0, 21), 0.8f);  // floor above the starting centre (20.75)
    manager.add(cloudAt(3, 20, 3, 0, 10), 0.8f);
    // Static so that the lambda can reach it without a capture, and cleared by hand because it
    // would keep its content if the test ran again.
    static std::vector<int> drawn;
    drawn.clear();
    const auto record = [](BlockExplAnim& cloud) {
        drawn.push_back(cloud.getCell().x);
        return poseOnly(cloud);
    };
    manager.updateAndDraw(record);
    // A cloud is judged by what its own draw returns, so even the doomed one is drawn first. The
    // third is neither skipped nor drawn twice when the second is removed.
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3})) << "the doomed cloud is still drawn once";
    ASSERT_EQ(manager.cloudCount(), 2u);
    drawn.clear();
    advanceManualClock(100);
    manager.updateAndDraw(record);
    EXPECT_EQ(drawn, (std::vector<int>{1, 3}));
    // The clouds that stay keep their order, so the third one has moved up to index 1.
    EXPECT_EQ(manager.cloud(1).getCell(), BlockPos(3, 20, 3));
}

}  // namespace
