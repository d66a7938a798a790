// The player's body on small hand-built worlds: walking and sliding along
// walls, sneaking at edges, falling and landing, jumping, flying, ladders
// and the cart. Steps use the frame amounts of 12 ms frames (walk 180, turn
// 120) unless a test says otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/Camera.h"
#include "States/PlayerControl.h"
#include "World/Entity.h"
#include "World/Movement.h"
#include "World/MovementWorld.h"
#include "World/RailManager.h"
#include "World/Terrain.h"

namespace {

using kw::BlockPos;
using kw::Entity;
using kw::PlayerControl;
using kw::Vec3;

constexpr float WALK_12MS = 180.0f;
constexpr float EPS = 1e-5f;

void expectNear(const Vec3& expected, const Vec3& actual) {
    EXPECT_NEAR(expected.x, actual.x, EPS);
    EXPECT_NEAR(expected.y, actual.y, EPS);
    EXPECT_NEAR(expected.z, actual.z, EPS);
}

class MovementTest : public ::testing::Test {
protected:
    void SetUp() override { newWorld(); }

    // An empty world (and, for the cart tests, fresh rails) for the next case of a table.
    virtual void newWorld() { terrain = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0); }

    // The player's eye at `eye`, looking along `forward`.
    void start(const Vec3& eye, const Vec3& forward = Vec3(0, 0, 1), const Vec3& up = Vec3(0, 1, 0),
               bool flying = false) {
        camera = std::make_unique<kw::Camera>(40.0f, eye, forward, up);
        body = kw::PlayerBody();
        body.position = eye;
        body.flying = flying;
        world = std::make_unique<kw::MovementWorld>(terrain.get(), rails.get());
        movement = std::make_unique<PlayerControl>(camera.get(), &body, world.get());
    }

    void fill(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1, uint8_t v = 1) {
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t z = z0; z <= z1; ++z) terrain->setBlock(x, y, z, v);
    }

    // One layer of ground at y 0 under x, z 0..31: the top is at y 1.
    void flatGround() { fill(0, 31, 0, 0, 0, 31); }

    // A column of blocks y 1..4 at (x, z) carrying a ladder on face dir at
    // each of those heights.
    void ladderColumn(int32_t x, int32_t z, int32_t dir) {
        fill(x, x, 1, 4, z, z);
        for (int32_t y = 1; y <= 4; ++y) terrain->addEntity(Entity(x, y, z, kw::ENTITY_WALL_SPRITE, dir));
    }

    // Walks forward until the player holds on to a ladder; false when that
    // never happens.
    bool walkOntoLadder() {
        for (int i = 0; i < 40 && !movement->isClimbing(); ++i) {
            movement->walk(+1, WALK_12MS, false);
            movement->update(12, false);
        }
        return movement->isClimbing();
    }

    Vec3 eye() const { return camera->getPosition(); }

    std::unique_ptr<kw::Terrain> terrain;
    std::unique_ptr<kw::RailManager> rails;
    std::unique_ptr<kw::Camera> camera;
    kw::PlayerBody body;
    std::unique_ptr<kw::MovementWorld> world;
    std::unique_ptr<PlayerControl> movement;
};

// --- walking ---

struct StepCase {
    const char* name;
    Vec3 forward, up;
    bool strafe;
    int32_t sign;
    bool sneak;
    Vec3 expected;
};

TEST_F(MovementTest, OneStepMovesLevelAtTheFrameScaledSpeed) {
    const StepCase cases[] = {
        {"forward", {0, 0, 1}, {0, 1, 0}, false, +1, false, {10.5f, 2.5f, 10.545f}},
        {"back", {0, 0, 1}, {0, 1, 0}, false, -1, false, {10.5f, 2.5f, 10.455f}},
        {"sneaking forward", {0, 0, 1}, {0, 1, 0}, false, +1, true, {10.5f, 2.5f, 10.51125f}},
        // Right of a view along +z is -x.
        {"strafe right", {0, 0, 1}, {0, 1, 0}, true, +1, false, {10.455f, 2.5f, 10.5f}},
        {"strafe left", {0, 0, 1}, {0, 1, 0}, true, -1, false, {10.545f, 2.5f, 10.5f}},
        // Looking up does not slow a walker down or lift him.
        {"pitched view", {0, 0.6f, 0.8f}, {0, 0.8f, -0.6f}, false, +1, false, {10.5f, 2.5f, 10.545f}},
        // Straight up leaves no way to go; the position must not become NaN.
        {"view straight up", {0, 1, 0}, {0, 0, -1}, false, +1, false, {10.5f, 2.5f, 10.5f}},
    };
    flatGround();
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(Vec3(10.5f, 2.5f, 10.5f), c.forward, c.up);
        if (c.strafe)
            movement->strafe(c.sign, WALK_12MS, c.sneak);
        else
            movement->walk(c.sign, WALK_12MS, c.sneak);
        expectNear(c.expected, eye());
    }
}

TEST_F(MovementTest, ZeroAmountLeavesThePlayerWhereHeIs) {
    flatGround();
    start(Vec3(10.5f, 2.5f, 10.5f));
    movement->walk(+1, 0.0f, false);
    EXPECT_EQ(Vec3(10.5f, 2.5f, 10.5f), eye());
}

struct Box {
    int32_t x0, x1, y0, y1, z0, z1;
};

TEST_F(MovementTest, WalkingIntoAWallAtAnAngleSlidesAlongIt) {
    // Heading (0.6, 0, 0.8): a step of 0.045 is (0.027, 0, 0.036), the probe
    // 0.3 ahead is (0.18, 0, 0.24) in front of the eye.
    const Box wallX{12, 12, 1, 3, 0, 31}, wallZ{0, 31, 1, 3, 12, 12}, kneeX{12, 12, 1, 1, 0, 31};
    const struct {
        const char* name;
        Vec3 start;
        std::vector<Box> walls;
        Vec3 expected;
    } cases[] = {
        {"free way", {11.5f, 2.5f, 10.5f}, {}, {11.527f, 2.5f, 10.536f}},
        {"wall across x", {11.85f, 2.5f, 10.5f}, {wallX}, {11.85f, 2.5f, 10.536f}},
        {"wall across z", {10.5f, 2.5f, 11.8f}, {wallZ}, {10.527f, 2.5f, 11.8f}},
        {"inner corner", {11.85f, 2.5f, 11.8f}, {wallX, wallZ}, {11.85f, 2.5f, 11.8f}},
        // The body fills the cell below the eye too, and nothing steps up.
        {"knee-high wall", {11.85f, 2.5f, 10.5f}, {kneeX}, {11.85f, 2.5f, 10.536f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newWorld();
        flatGround();
        for (const Box& b : c.walls) fill(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1);
        start(c.start, Vec3(0.6f, 0.0f, 0.8f));
        movement->walk(+1, WALK_12MS, false);
        expectNear(c.expected, eye());
    }
}

// A sneaking player walks to the edge of a pillar or a ledge and stops
// there, over the block, whichever side or corner he heads for; let go of
// Shift he stands where he stopped. Without Shift the same walk falls.
TEST_F(MovementTest, SneakingStopsAtEveryEdgeAndCornerOverTheSupport) {
    struct EdgeCase {
        const char* name;
        bool pillar;  // a one-cell pillar at (10, 0..1, 10); else a ledge x <= 10
        Vec3 forward;
    };
    const float d = 0.70710678f;
    const EdgeCase cases[] = {
        {"pillar +x", true, {1, 0, 0}},
        {"pillar -x", true, {-1, 0, 0}},
        {"pillar +z", true, {0, 0, 1}},
        {"pillar -z", true, {0, 0, -1}},
        {"pillar +x+z", true, {d, 0, d}},
        {"pillar -x+z", true, {-d, 0, d}},
        {"pillar +x-z", true, {d, 0, -d}},
        {"pillar -x-z", true, {-d, 0, -d}},
        {"pillar nearly +x", true, {0.99f, 0, 0.14f}},
        {"ledge +x", false, {1, 0, 0}},
        {"ledge along +x+z", false, {d, 0, d}},
        {"ledge along +x-z", false, {d, 0, -d}},
    };
    for (const EdgeCase& c : cases) {
        for (bool sneak : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (sneak ? " sneaking" : " walking"));
            newWorld();
            if (c.pillar)
                fill(10, 10, 0, 1, 10, 10);
            else
                fill(0, 10, 0, 1, 0, 31);
            start(Vec3(10.5f, 3.5f, 10.5f), c.forward);
            for (int i = 0; i < 400; ++i) {
                movement->walk(+1, WALK_12MS, sneak);
                movement->update(12, sneak);
                if (!sneak) continue;
                // Over the top block at every frame, and never falling.
                ASSERT_FALSE(movement->isFalling()) << "frame " << i;
                ASSERT_EQ(terrain->getBlockOrAir(int(eye().x), 1, int(eye().z)), 1) << "frame " << i;
                ASSERT_FLOAT_EQ(eye().y, 3.5f);
            }
            if (!sneak) {
                EXPECT_LT(eye().y, 3.0f) << "walked off and fell";
                continue;
            }
            // Right at an edge the walk was heading for.
            const float fx = eye().x - 10.0f, fz = eye().z - 10.0f;
            const bool atEdge = (c.forward.x > 0 && fx > 0.99f) || (c.forward.x < 0 && fx < 0.01f) ||
                                (c.forward.z > 0 && fz > 0.99f) || (c.forward.z < 0 && fz < 0.01f);
            EXPECT_TRUE(atEdge) << eye().x << " " << eye().z;
            // Shift let go: nothing changes.
            const Vec3 stood = eye();
            for (int i = 0; i < 20; ++i) movement->update(12, false);
            EXPECT_FALSE(movement->isFalling());
            expectNear(stood, eye());
        }
    }
}

// Along a ledge the sneaking walk slides on the edge instead of stopping,
// and a body whose support goes while it sneaks falls all the same.
TEST_F(MovementTest, SneakingSlidesAlongALedgeAndStillFallsWhenTheGroundGoes) {
    fill(0, 10, 0, 1, 0, 31);
    const float d = 0.70710678f;
    start(Vec3(10.5f, 3.5f, 10.5f), Vec3(d, 0, d));
    for (int i = 0; i < 200; ++i) {
        movement->walk(+1, WALK_12MS, true);
        movement->update(12, true);
    }
    EXPECT_GT(eye().x, 10.99f);
    EXPECT_LT(eye().x, 11.0f);
    // 200 quarter steps of 0.01125, halved along the diagonal: 1.591 further in z.
    EXPECT_NEAR(eye().z, 10.5f + 200 * 0.01125f * d, 1e-3f);

    terrain->setBlock(10, 1, int(eye().z), 0);
    terrain->setBlock(10, 0, int(eye().z), 0);
    movement->update(12, true);
    EXPECT_TRUE(movement->isFalling());
    const float y = eye().y;
    for (int i = 0; i < 5; ++i) movement->update(12, true);
    EXPECT_LT(eye().y, y);
}

// --- falling and jumping ---

TEST_F(MovementTest, AFallGathersSpeedAndEndsWithTheEyePutBack) {
    flatGround();
    start(Vec3(10.5f, 4.0f, 10.5f));
    movement->update(12, false);  // starts the fall at speed 0
    EXPECT_TRUE(movement->isFalling());
    EXPECT_FLOAT_EQ(4.0f, eye().y);
    movement->update(12, false);
    EXPECT_NEAR(3.99892f, eye().y, EPS);

    int frames = 2;
    float before = eye().y;
    while (movement->isFalling() && frames < 1000) {
        before = eye().y;
        movement->update(12, false);
        ++frames;
    }
    ASSERT_FALSE(movement->isFalling());
    // The landing step is undone, not snapped onto the ground.
    EXPECT_EQ(before, eye().y);
    EXPECT_EQ(54, frames);
    EXPECT_NEAR(2.51176f, eye().y, EPS);

    movement->update(12, false);
    EXPECT_FALSE(movement->isFalling());
    EXPECT_EQ(before, eye().y);
}

TEST_F(MovementTest, JumpOnlyCloseAboveTheGround) {
    // The ground test counts the eye's own cell: over one layer of ground
    // the eye's y is the measured height.
    const struct {
        float eyeY;
        bool allowed;
    } cases[] = {{2.5f, true}, {2.99f, true}, {3.0f, false}, {3.5f, false}};
    flatGround();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eyeY);
        start(Vec3(10.5f, c.eyeY, 10.5f));
        movement->jump(false);
        EXPECT_EQ(c.allowed, movement->isJumping());
        EXPECT_EQ(c.allowed, movement->isFalling());
    }
}

TEST_F(MovementTest, SecondJumpDuringAJumpDoesNothing) {
    flatGround();
    start(Vec3(10.5f, 2.5f, 10.5f));
    movement->jump(false);
    for (int i = 0; i < 5; ++i) movement->update(12, false);
    EXPECT_NEAR(2.7328f, eye().y, EPS);
    movement->jump(false);  // still low enough, but already jumping
    for (int i = 0; i < 5; ++i) movement->update(12, false);
    EXPECT_NEAR(2.9476f, eye().y, EPS);
    EXPECT_TRUE(movement->isJumping());
}

TEST_F(MovementTest, FirstJumpStepScalesWithTheFrameLength) {
    const struct {
        uint32_t frameMs;
        float y;
        bool stillJumping;
    } cases[] = {{12, 2.548f, true}, {24, 2.596f, true}, {2000, 10.5f, false}};
    flatGround();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameMs);
        start(Vec3(10.5f, 2.5f, 10.5f));
        movement->jump(false);
        movement->update(c.frameMs, false);
        EXPECT_NEAR(c.y, eye().y, EPS);
        EXPECT_EQ(c.stillJumping, movement->isJumping());
    }
}

TEST_F(MovementTest, JumpEndsAtTheCeiling) {
    flatGround();
    fill(0, 31, 4, 4, 0, 31);  // ceiling cells at y 4
    start(Vec3(10.5f, 2.5f, 10.5f));
    movement->jump(false);
    int frames = 0;
    for (; frames < 60 && movement->isJumping(); ++frames) movement->update(12, false);
    // A free jump would rise for 67 frames; the head meets the ceiling in the 26th.
    EXPECT_EQ(26, frames);
    EXPECT_TRUE(movement->isFalling());
    EXPECT_LT(eye().y, 3.5f);
}

// --- flying ---

TEST_F(MovementTest, FlyingFollowsTheViewAndIgnoresGravity) {
    start(Vec3(10.5f, 10.0f, 10.5f), Vec3(0, 0.6f, 0.8f), Vec3(0, 0.8f, -0.6f), true);
    movement->walk(+1, WALK_12MS, false);
    expectNear(Vec3(10.5f, 10.027f, 10.536f), eye());
    for (int i = 0; i < 10; ++i) movement->update(12, false);
    expectNear(Vec3(10.5f, 10.027f, 10.536f), eye());
    EXPECT_FALSE(movement->isFalling());

    movement->toggleFlying();
    EXPECT_FALSE(movement->isFlying());
    movement->update(12, false);
    EXPECT_TRUE(movement->isFalling());
}

TEST_F(MovementTest, FlyingIsClampedInsideTheWorld) {
    const struct {
        Vec3 start, forward, up, expected;
    } cases[] = {
        {{10.5f, 68.99f, 10.5f}, {0, 0.6f, 0.8f}, {0, 0.8f, -0.6f}, {10.5f, 69.0f, 10.536f}},
        {{254.99f, 30.0f, 10.5f}, {1, 0, 0}, {0, 1, 0}, {255.0f, 30.0f, 10.5f}},
        {{10.5f, 30.0f, 1.01f}, {0, 0, -1}, {0, 1, 0}, {10.5f, 30.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        start(c.start, c.forward, c.up, true);
        movement->walk(+1, WALK_12MS, false);
        movement->update(12, false);
        expectNear(c.expected, eye());
    }
}

// --- turning and looking ---

TEST_F(MovementTest, TurningAndLookingScaleWithTravelAndFrameLength) {
    const struct {
        const char* name;
        int32_t dx, dy;
        float yaw, forwardY;
    } cases[] = {
        {"left", -10, 0, 0.03f, 0.0f},
        {"right", 10, 0, -0.03f, 0.0f},
        {"up", 0, -100, 0.0f, 0.2955202f},
        {"down", 0, 100, 0.0f, -0.2955202f},
        // Past the top the view would turn upside down: ignored.
        {"over the top", 0, -1000, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(Vec3(10.5f, 30.0f, 10.5f));
        movement->look(c.dx, c.dy, 12);
        EXPECT_NEAR(c.yaw, camera->getYaw(), EPS);
        EXPECT_NEAR(c.forwardY, camera->getForward().y, EPS);
    }
    start(Vec3(10.5f, 30.0f, 10.5f));
    movement->turn(+1, 120.0f);
    EXPECT_NEAR(0.03f, camera->getYaw(), EPS);
    movement->turn(-1, 240.0f);
    EXPECT_NEAR(-0.03f, camera->getYaw(), EPS);
}

// --- ladders ---

struct LadderCase {
    const char* name;
    Vec3 forward;
    int32_t blockX, blockZ, dir;
    bool climbs;
};

TEST_F(MovementTest, OnlyALadderFacingThePlayerIsClimbed) {
    const LadderCase cases[] = {
        {"east block, west face", {1, 0, 0}, 11, 10, kw::FACE_NEG_X, true},
        {"west block, east face", {-1, 0, 0}, 9, 10, kw::FACE_POS_X, true},
        {"south block, north face", {0, 0, 1}, 10, 11, kw::FACE_NEG_Z, true},
        {"north block, south face", {0, 0, -1}, 10, 9, kw::FACE_POS_Z, true},
        {"ladder on the far face", {1, 0, 0}, 11, 10, kw::FACE_POS_X, false},
        {"ladder on a side face", {1, 0, 0}, 11, 10, kw::FACE_POS_Z, false},
    };
    for (const LadderCase& c : cases) {
        SCOPED_TRACE(c.name);
        newWorld();
        flatGround();
        ladderColumn(c.blockX, c.blockZ, c.dir);
        start(Vec3(10.5f, 2.5f, 10.5f), c.forward);
        EXPECT_EQ(c.climbs, walkOntoLadder());
        if (!c.climbs) continue;
        // Forward now climbs: 0.0015 units per millisecond, straight up.
        const Vec3 before = eye();
        movement->walk(+1, WALK_12MS, false);
        expectNear(before + Vec3(0.0f, 0.018f, 0.0f), eye());
        EXPECT_TRUE(movement->isClimbing());
        movement->strafe(+1, WALK_12MS, false);  // no strafing on a ladder
        expectNear(before + Vec3(0.0f, 0.018f, 0.0f), eye());
    }
}

TEST_F(MovementTest, ClimbingOverTheTopEndsInAForcedJump) {
    flatGround();
    ladderColumn(11, 10, kw::FACE_NEG_X);
    start(Vec3(10.5f, 2.5f, 10.5f), Vec3(1, 0, 0));
    ASSERT_TRUE(walkOntoLadder());
    const float x = eye().x;
    int steps = 0;
    while (movement->isClimbing() && steps < 500) {
        movement->walk(+1, WALK_12MS, false);
        movement->update(12, false);  // no gravity while climbing
        ++steps;
    }
    ASSERT_FALSE(movement->isClimbing());
    // The ladder ends with the block at y 4: the eye has just entered cell 5.
    EXPECT_EQ(140, steps);
    EXPECT_TRUE(movement->isJumping());
    EXPECT_EQ(x, eye().x);
    EXPECT_NEAR(5.068f, eye().y, 1e-4f);  // the last climb step plus one jump step
}

TEST_F(MovementTest, ClimbingDownEndsAtTheBottomAQuarterBackInTheOwnCell) {
    const struct {
        const char* name;
        Vec3 forward;
        int32_t blockX, blockZ, dir;
        float endX, endZ;
    } cases[] = {
        {"ladder to the east", {1, 0, 0}, 11, 10, kw::FACE_NEG_X, 10.25f, 10.5f},
        {"ladder to the north", {0, 0, -1}, 10, 9, kw::FACE_POS_Z, 10.5f, 10.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newWorld();
        flatGround();
        ladderColumn(c.blockX, c.blockZ, c.dir);
        start(Vec3(10.5f, 2.55f, 10.5f), c.forward);
        ASSERT_TRUE(walkOntoLadder());
        movement->walk(-1, WALK_12MS, false);
        movement->walk(-1, WALK_12MS, false);
        EXPECT_TRUE(movement->isClimbing());
        EXPECT_NEAR(2.514f, eye().y, EPS);
        movement->walk(-1, WALK_12MS, false);  // the feet reach the ground
        EXPECT_FALSE(movement->isClimbing());
        expectNear(Vec3(c.endX, 2.496f, c.endZ), eye());
    }
}

TEST_F(MovementTest, JumpingOffALadderStepsBackAQuarter) {
    flatGround();
    ladderColumn(11, 10, kw::FACE_NEG_X);
    start(Vec3(10.5f, 2.5f, 10.5f), Vec3(1, 0, 0));
    ASSERT_TRUE(walkOntoLadder());
    const Vec3 atLadder = eye();
    movement->jump(false);
    EXPECT_FALSE(movement->isClimbing());
    EXPECT_TRUE(movement->isJumping());
    expectNear(atLadder - Vec3(0.25f, 0.0f, 0.0f), eye());
}

// --- the cart ---

class MovementCartTest : public MovementTest {
protected:
    void newWorld() override {
        MovementTest::newWorld();
        rails = std::make_unique<kw::RailManager>(terrain.get());
        for (int32_t x = 8; x <= 12; ++x) rails->addRail(BlockPos(x, 1, 10));
        rails->placeCart(BlockPos(10, 2, 10));  // the cart's corner is (10, 2.2, 10)
    }
};

TEST_F(MovementCartTest, BoardingWhenTheCartIsWithinOneUnitBelowTheEye) {
    const struct {
        Vec3 eye;
        bool boards;
    } cases[] = {
        {{10.5f, 3.5f, 10.5f}, true},
        {{10.9f, 3.2f, 10.0f}, true},
        {{11.1f, 3.2f, 10.0f}, false},
        {{10.0f, 4.3f, 10.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eye.x);
        start(c.eye);
        movement->turn(+1, 1000.0f);
        movement->update(12, false);
        EXPECT_EQ(c.boards, movement->isRiding());
        if (!c.boards) continue;
        expectNear(Vec3(10.5f, 3.7f, 10.5f), eye());
        EXPECT_NEAR(0.0f, camera->getYaw(), EPS);
        expectNear(Vec3(0, 0, 1), camera->getForward());
    }
}

TEST_F(MovementCartTest, RidingDrivesTheCartAndCarriesTheEye) {
    start(Vec3(10.5f, 3.5f, 10.5f));
    movement->update(12, false);
    ASSERT_TRUE(movement->isRiding());
    movement->walk(+1, WALK_12MS, false);
    EXPECT_NEAR(1.8f, rails->getSpeed(), EPS);
    movement->strafe(+1, WALK_12MS, false);  // nothing while riding
    movement->update(12, false);
    expectNear(Vec3(10.5108f, 3.7f, 10.5f), eye());
    movement->walk(-1, WALK_12MS, false);
    EXPECT_NEAR(-0.054f, rails->getSpeed(), EPS);
}

TEST_F(MovementCartTest, LeavingTakesTheFirstFreeNeighbourOrStays) {
    // Riding, the eye is at (10.5, 3.7, 10.5); its neighbours are the cells
    // (9..11, 3, 9..11), tried x first, then z.
    const struct {
        const char* name;
        std::vector<BlockPos> open;
        Vec3 expected;
        bool reboards;  // left where it sat, the next frame boards again
    } cases[] = {
        {"all blocked", {}, {10.5f, 3.7f, 10.5f}, true},
        {"one open", {{11, 3, 11}}, {11.5f, 3.7f, 11.5f}, false},
        {"two open", {{11, 3, 9}, {9, 3, 11}}, {9.5f, 3.7f, 11.5f}, false},
        // (9, 9) and (9, 10) are free, but a foot from there lies within a
        // unit of the cart, where the next frame would board it again.
        {"all open",
         {{9, 3, 9}, {9, 3, 10}, {9, 3, 11}, {10, 3, 9}, {10, 3, 11}, {11, 3, 9}, {11, 3, 10}, {11, 3, 11}},
         {9.5f, 3.7f, 11.5f},
         false},
        {"only boarding places open", {{9, 3, 9}, {10, 3, 9}}, {10.5f, 3.7f, 10.5f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newWorld();
        fill(9, 11, 3, 3, 9, 11);
        terrain->setBlock(10, 3, 10, 0);
        for (const BlockPos& p : c.open) terrain->setBlock(p.x, p.y, p.z, 0);
        start(Vec3(10.5f, 3.5f, 10.5f));
        movement->update(12, false);
        ASSERT_TRUE(movement->isRiding());
        movement->jump(false);
        EXPECT_FALSE(movement->isRiding());
        EXPECT_FALSE(movement->isJumping());
        expectNear(c.expected, eye());
        // Off the cart, the player stays off unless left where it stood.
        movement->update(12, false);
        EXPECT_EQ(c.reboards, movement->isRiding());
    }
}

// The body alone, without a camera: the same steps a server or a bot takes.
// Landing and jumping come out as events, in order.
TEST_F(MovementTest, TheBodyMovesWithoutACameraAndReportsLandingAndJumping) {
    flatGround();
    kw::PlayerBody b;
    b.position = Vec3(5.5f, 6.0f, 5.5f);
    kw::MovementWorld w(terrain.get(), nullptr);
    kw::Movement m(&b, &w);
    std::vector<kw::BodyEvent> seen;
    for (int i = 0; i < 200; ++i) {
        m.update(12, false);
        for (kw::BodyEvent e : m.takeEvents()) seen.push_back(e);
    }
    EXPECT_FALSE(b.falling);
    // Resting on the ground's top (y 1): the eye in cell 2, just above its middle.
    EXPECT_GE(b.position.y, 2.5f);
    EXPECT_LT(b.position.y, 2.52f);
    m.jump(false);
    for (kw::BodyEvent e : m.takeEvents()) seen.push_back(e);
    m.walk(+1, WALK_12MS, false, Vec3(1, 0, 0));
    EXPECT_NEAR(b.position.x, 5.545f, EPS);  // 12 ms at 0.00375 per ms
    EXPECT_EQ(seen, (std::vector<kw::BodyEvent>{kw::BodyEvent::Landed, kw::BodyEvent::Jumped}));
}

// Every move reaches the camera's observers, collision corrections included.
TEST_F(MovementTest, TheCameraFollowsEveryMoveAndTellsItsObservers) {
    flatGround();
    fill(5, 5, 1, 3, 7, 7);  // a wall two cells ahead
    start(Vec3(5.5f, 2.5f, 5.5f));
    struct Seen : kw::Observer<Vec3> {
        void notify(const Vec3& p) override { last = p; }
        Vec3 last;
    } seen;
    camera->addObserver(&seen);
    for (int i = 0; i < 60; ++i) movement->walk(+1, WALK_12MS, false);
    EXPECT_EQ(seen.last, body.position);
    EXPECT_EQ(camera->getPosition(), body.position);
    EXPECT_LT(body.position.z, 6.75f) << "the wall stopped the body";
}

}  // namespace
