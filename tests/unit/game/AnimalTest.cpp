/*
 * Tests animals on a manual clock: walking, turning, falling, dying and spawning in the herd, and
 * how the manager shows, labels and hits them. viewChunk comes first in the tests that label or
 * hit, because it sets the inView flag that hitTest depends on. Time reaches an animal twice, as
 * the milliseconds passed to update and as the clock value that is stored at a turn. The mesh
 * tests at the end need no world and check corner positions and texture cells directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "Core/Random.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Managers/AnimalManager.h"
#include "Managers/AnimalMesh.h"
#include "Rendering/Meshes/CubeVertices.h"
#include "World/Animal.h"
#include "World/AnimalHerd.h"
#include "World/Terrain.h"

using namespace kw;

namespace {

// Calm animals carry this as the time of their last turn, so the ten-second wait for wandering
// counts from here.
constexpr uint32_t T0 = 50000;

// A floor of value 1 at y 10 under x, z 96..127 (chunks 6 and 7), a camera
// at body height looking along +z from (110.5, 11.25, 100.5).
class Animals : public ::testing::Test {
protected:
    // The frustum is updated by hand because no frame is drawn here, and the view and hit tests
    // need it to match the camera. The terrain and camera exist before the objects that are given
    // their pointers.
    void SetUp() override {
        useManualClock(T0);
        terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
        for (int32_t x = 96; x < 128; ++x)
            for (int32_t z = 96; z < 128; ++z) terrain->setBlock(x, 10, z, 1);
        camera = std::make_unique<Camera>(40.0f, Vec3(110.5f, 11.25f, 100.5f), Vec3(0, 0, 1), Vec3(0, 1, 0));
        camera->getFrustum()->update();
        herd = std::make_unique<AnimalHerd>(terrain.get(), &random, true);
        manager = std::make_unique<AnimalManager>(camera.get(), herd.get());
    }
    // Gives the clock back, since its source outlives the fixture.
    void TearDown() override { setClockSource(nullptr); }

    // A calm animal: no wandering before T0 + 10000, name fixed.
    static Animal calm(float x, float y, float z, float heading, const char* name = "Hamlet") {
        Animal a;
        a.pos = Vec3(x, y, z);
        // With heading and target equal the animal does not turn, so any change of target in a
        // test comes from the rule under test.
        a.heading = a.targetHeading = heading;
        a.lastTurn = T0;
        std::strcpy(a.name, name);
        return a;
    }

    // The order of these members matters: destruction runs backwards, so the manager goes before
    // the herd and camera it points to, and the herd before the terrain and random source.
    GameRandom random{1};
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<AnimalHerd> herd;
    std::unique_ptr<AnimalManager> manager;

    // A press at (x, y) of the 800 x 480 window: the animal it meets takes a hit.
    bool press(int32_t x, int32_t y, float maxDistance) {
        // A negative index means that no animal was met. 480 is the window height, and (400, 240)
        // is the middle of the window, straight ahead of the camera.
        const int32_t n = manager->hitTest(x, y, 480, maxDistance);
        if (n >= 0) herd->animalAt(n).hit();
        return n >= 0;
    }
};

}  // namespace

TEST_F(Animals, FourHitsShowTheHealthThenNoTagAndTheAnimalGoes) {
    herd->addAnimal(calm(110.5f, 11.5f, 105.5f, 0));
    // x 110.5 and z 105.5 both lie in 96 to 111, which is chunk 6. The call also marks the animal
    // as in view, without which the presses below would miss.
    ASSERT_EQ(manager->viewChunk(6, 6).size(), 1u);

    // Each hit takes 25 of the 100 health. The fourth brings it to 0, which starts the dying and
    // removes the tag.
    for (const char* tag : {"Hamlet 75", "Hamlet 50", "Hamlet 25"}) {
        ASSERT_TRUE(press(400, 240, 1e30f));
        auto labels = manager->labels();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, tag);
    }
    ASSERT_TRUE(press(400, 240, 1e30f));
    EXPECT_TRUE(manager->labels().empty());
    EXPECT_TRUE(herd->animalAt(0).dying);

    // Tipping over at 0.125 degrees per ms: past 90 after eight 100 ms
    // frames, removed by the ninth.
    for (int frame = 0; frame < 8; ++frame) herd->update(100, ticks());
    // Seven frames tip it to 87.5 degrees and the eighth to 100, yet it is still in the list:
    // passing 90 takes effect in the next update.
    EXPECT_EQ(herd->count(), 1);
    herd->update(100, ticks());
    EXPECT_EQ(herd->count(), 0);
}

TEST_F(Animals, TagSitsAtTheProjectedPosition) {
    // The animal is at the camera's own x and height, so its position projects to the exact centre
    // of the window.
    herd->addAnimal(calm(110.5f, 11.25f, 105.5f, 0));
    manager->viewChunk(6, 6);
    auto labels = manager->labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NEAR(labels[0].x, 400.0f, 0.01f);
    EXPECT_NEAR(labels[0].y, 240.0f, 0.01f);
}

TEST_F(Animals, HitTestTakesListOrderAndTheDistanceLimit) {
    struct Case {
        float maxDistance;
        bool hit;
        int16_t farHealth, nearHealth;
    };
    // The far animal's box front is 8.625 away, the near one's 3.625.
    for (const Case& c : {Case{3.6f, false, 100, 100}, Case{8.6f, true, 100, 75}, Case{100.0f, true, 75, 100}}) {
        SCOPED_TRACE(c.maxDistance);
        // Starts each case with two unhurt animals, the far one again at index 0.
        herd->clearAnimals();
        herd->addAnimal(calm(110.5f, 11.5f, 109.5f, 0));  // first in the list, behind
        herd->addAnimal(calm(110.5f, 11.5f, 104.5f, 0));
        manager->viewChunk(6, 6);
        EXPECT_EQ(press(400, 240, c.maxDistance), c.hit);
        EXPECT_EQ(herd->animalAt(0).health, c.farHealth);
        EXPECT_EQ(herd->animalAt(1).health, c.nearHealth);
    }
}

TEST_F(Animals, OnlyAnimalsInViewCanBeHit) {
    herd->addAnimal(calm(110.5f, 11.5f, 105.5f, 0));
    EXPECT_FALSE(press(400, 240, 1e30f));  // never drawn yet
    manager->viewChunk(6, 6);
    EXPECT_FALSE(press(400, 20, 1e30f));  // a press near the top edge misses
    EXPECT_TRUE(press(400, 240, 1e30f));
}

TEST_F(Animals, ViewChunkRefreshesOnlyItsOwnAnimals) {
    herd->addAnimal(calm(110.5f, 11.5f, 97.5f, 0));   // behind the camera
    herd->addAnimal(calm(110.5f, 11.5f, 104.5f, 0));  // ahead, near
    herd->addAnimal(calm(110.5f, 11.5f, 111.5f, 0));  // ahead, 11 away
    herd->addAnimal(calm(112.5f, 11.5f, 120.5f, 0));  // chunk (7, 7)
    // Both flags are set by hand to the value a wrong result would leave or change: the first must
    // be cleared as its chunk is viewed, the other must stay.
    herd->animalAt(0).inView = 1;
    herd->animalAt(3).inView = 1;

    auto shown = manager->viewChunk(6, 6);
    // Being in the returned list and being in view are separate: the animal 11 away is returned
    // but has its flag at 0, so it could not be hit.
    ASSERT_EQ(shown.size(), 2u);
    // Addresses are compared because the list points at the herd's own animals, not at copies.
    EXPECT_EQ(shown[0], &herd->animalAt(1));
    EXPECT_EQ(shown[1], &herd->animalAt(2));
    EXPECT_EQ(herd->animalAt(0).inView, 0);
    EXPECT_EQ(herd->animalAt(1).inView, 1);
    EXPECT_EQ(herd->animalAt(2).inView, 0);
    EXPECT_EQ(herd->animalAt(3).inView, 1);  // kept: its chunk was not drawn
}

TEST_F(Animals, CloseAnimalsTurnAwayTheLaterCheckDeciding) {
    herd->addAnimal(calm(110.5f, 11.5f, 110.5f, 0));
    herd->addAnimal(calm(111.5f, 11.5f, 110.5f, 0));
    // Five milliseconds past the time calm stores, so lastTurn shows that both animals were turned
    // by this update.
    setManualClock(T0 + 5);
    herd->update(16, ticks());
    const Animal& a = herd->animalAt(0);
    const Animal& b = herd->animalAt(1);
    // a's check gave a 90 and b -90; b then turned 2 degrees towards -90 and
    // its own check gave b -2 + 90 and a 0 - 90.
    EXPECT_FLOAT_EQ(a.heading, 0.0f);
    EXPECT_FLOAT_EQ(b.heading, -2.0f);
    EXPECT_FLOAT_EQ(a.targetHeading, -90.0f);
    EXPECT_FLOAT_EQ(b.targetHeading, 88.0f);
    EXPECT_EQ(a.lastTurn, T0 + 5);
    EXPECT_EQ(b.lastTurn, T0 + 5);
}

TEST_F(Animals, WallsAndEdgesTurnTheAnimalBack) {
    // At height 11 the block is level with the body. It stands at x 100, so the two cases at x
    // 104.5 do not meet it.
    terrain->setBlock(100, 11, 101, 5);  // a wall ahead of (100.5, 100.99)
    struct Case {
        float x, z;
        float expectZ, expectTarget;
        const char* what;
    };
    // 100 ms move the animal 0.025 along +z. From 127.99 that leads to 128.015, past the last
    // floor cell, and from 100.99 to 101.015, into the wall's cell. In both cases the step is not
    // taken and the target becomes the heading plus 180.
    for (const Case& c : {Case{104.5f, 100.5f, 100.525f, 0.0f, "open floor"},
                          Case{104.5f, 127.99f, 127.99f, 180.0f, "edge of the floor"},
                          Case{100.5f, 100.99f, 100.99f, 180.0f, "wall"}}) {
        SCOPED_TRACE(c.what);
        Animal a = calm(c.x, 11.5f, c.z, 0);
        setManualClock(T0 + 7);
        a.update(100, ticks(), *terrain, random);
        EXPECT_FLOAT_EQ(a.pos.z, c.expectZ);
        EXPECT_FLOAT_EQ(a.pos.x, c.x);
        EXPECT_FLOAT_EQ(a.targetHeading, c.expectTarget);
        // A turn stores the current clock value. On open floor the old time stays.
        EXPECT_EQ(a.lastTurn, c.expectTarget == 0.0f ? T0 : T0 + 7);
    }
}

TEST_F(Animals, TurnsTwoDegreesPerUpdateTowardsItsTarget) {
    Animal a = calm(104.5f, 11.5f, 104.5f, 10.0f);
    a.targetHeading = 15.0f;
    a.update(16, ticks(), *terrain, random);
    EXPECT_FLOAT_EQ(a.heading, 12.0f);
    // Half a second turns it by the same two degrees as 16 ms, since the step counts updates and
    // not time.
    a.update(500, ticks(), *terrain, random);
    EXPECT_FLOAT_EQ(a.heading, 14.0f);
    a.update(16, ticks(), *terrain, random);
    EXPECT_FLOAT_EQ(a.heading, 14.0f);  // within one degree: stays
}

TEST_F(Animals, WandersAfterTenSeconds) {
    Animal a = calm(104.5f, 11.5f, 104.5f, 0);
    setManualClock(T0 + 10000);
    a.update(16, ticks(), *terrain, random);
    // Exactly 10000 ms after the last turn is not yet enough; one millisecond more is.
    EXPECT_EQ(a.lastTurn, T0);
    setManualClock(T0 + 10001);
    a.update(16, ticks(), *terrain, random);
    EXPECT_EQ(a.lastTurn, T0 + 10001);
    EXPECT_GE(a.targetHeading, 0.0f);
    EXPECT_LT(a.targetHeading, 365.0f);
}

TEST_F(Animals, FallsAtMostAlmostACellPerUpdateAndRestsHalfACellUp) {
    Animal a = calm(104.5f, 30.5f, 104.5f, 0);
    a.update(100, ticks(), *terrain, random);
    // The move uses the speed from before this update, which was 0. The speed gained here shows in
    // the next update, as a drop of 0.0981.
    EXPECT_FLOAT_EQ(a.pos.y, 30.5f);  // speed starts at 0
    EXPECT_EQ(a.falling, 1);
    a.update(100, ticks(), *terrain, random);
    EXPECT_FLOAT_EQ(a.pos.y, 30.4019f);
    EXPECT_FLOAT_EQ(a.pos.z, 104.5f);  // no walking while falling
    float lowest = a.pos.y;
    for (int i = 0; i < 60; ++i) {
        a.update(100, ticks(), *terrain, random);
        // A drop of less than one cell per update keeps a fast animal from passing through a floor
        // one block thick. The extra 1e-4 allows for float rounding.
        EXPECT_GE(a.pos.y - lowest, -0.9999f - 1e-4f);
        lowest = a.pos.y;
    }
    EXPECT_FLOAT_EQ(a.pos.y, 11.5f);  // block at 10: 10 + 1.5
    EXPECT_EQ(a.falling, 0);
}

TEST_F(Animals, NewAnimalDrawsHeadingThenName) {
    // Draws the two numbers first, then reseeds so that the constructor sees the same sequence. If
    // it drew the name before the heading, or drew anything in between, the results would differ.
    random.reseed(7);
    const int heading = random.next() % 360;
    const int kind1Name = random.next() % 6;
    random.reseed(7);
    Animal a(1.0f, 2.0f, 3.0f, 1, random);
    EXPECT_FLOAT_EQ(a.heading, float(heading));
    EXPECT_FLOAT_EQ(a.targetHeading, float(heading));
    // The six names of kind 1 come first in the table, so the draw is used directly as the index.
    EXPECT_STREQ(a.name, ANIMAL_NAMES[kind1Name]);
    EXPECT_EQ(a.health, 100);

    Animal pig(1.0f, 2.0f, 3.0f, 0, random);
    bool pigName = false;
    // The random source has moved on by now, so the test only asks that the name is one of the
    // five for kind 0.
    for (const char* n : {"Porkchop", "Hamlet", "Piglet", "Piggy", "Porky"}) pigName |= std::strcmp(pig.name, n) == 0;
    EXPECT_TRUE(pigName) << pig.name;
}

TEST_F(Animals, HerdOfANewWorldStandsTwoAboveTheGround) {
    auto flat = std::make_unique<Terrain>(TERRAIN_FLAT, 0);
    // This local herd hides the fixture's member of the same name, which stands on the other
    // terrain.
    AnimalHerd herd(flat.get(), &random, true);
    herd.spawnHerd(camera->getPosition());
    ASSERT_EQ(herd.count(), 16);
    // Only the first eight of the sixteen are held to the camera's surroundings, within 16 cells
    // on x and z.
    for (int32_t i = 0; i < 8; ++i) {
        const Animal& a = herd.animalAt(i);
        EXPECT_FLOAT_EQ(a.pos.y, 3.0f);  // flat ground: cells 0 and 1
        EXPECT_LE(std::fabs(a.pos.x - 110.5f), 16.0f);
        EXPECT_LE(std::fabs(a.pos.z - 100.5f), 16.0f);
    }
}

TEST_F(Animals, HerdGivesUpOnAWorldFullToTheTop) {
    auto full = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
    // A single layer at y 62 over all 256 x 256 columns leaves no place to stand. The call must
    // still return, so the search for a place has to end without one.
    for (int32_t x = 0; x < 256; ++x)
        for (int32_t z = 0; z < 256; ++z) full->setBlock(x, 62, z, 1);
    AnimalHerd herd(full.get(), &random, true);
    herd.spawnHerd(camera->getPosition());
    EXPECT_EQ(herd.count(), 0);
}

TEST_F(Animals, NoHerdWhenAnimalsAreOff) {
    AnimalHerd off(terrain.get(), &random, false);
    off.spawnHerd(camera->getPosition());
    EXPECT_EQ(off.count(), 0);
}

TEST(AnimalMesh, FrontFacesShowTheirKindsCells) {
    struct Case {
        int32_t kind;
        float u, v;  // texture corner 0 of the front face
    };
    // The coordinates are cells of a 16 x 16 grid: 0.4375 is 7/16, and 0.6875 with 0.0625 is
    // column 11, row 1.
    for (const Case& c : {Case{0, 0.4375f, 0.4375f}, Case{1, 0.6875f, 0.0625f}}) {
        float coords[BOX_FLOATS];
        buildAnimalMesh(c.kind, 0.5f, coords);
        EXPECT_FLOAT_EQ(coords[0], -0.25f);
        EXPECT_FLOAT_EQ(coords[1], 0.25f);
        EXPECT_FLOAT_EQ(coords[2], 0.25f);
        EXPECT_FLOAT_EQ(coords[3], c.u);
        EXPECT_FLOAT_EQ(coords[4], c.v);
        for (int v = 0; v < BOX_FLOATS / NUM_COMPS; ++v) {
            for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::fabs(coords[v * NUM_COMPS + axis]), 0.25f);
            // Component 5 carries the 0.5 passed to the builder on every vertex.
            EXPECT_FLOAT_EQ(coords[v * NUM_COMPS + 5], 0.5f);
            EXPECT_FLOAT_EQ(coords[v * NUM_COMPS + 8], 1.0f);
        }
    }
}

TEST(AnimalMesh, PickBoxIsThreeQuartersWideAroundTheBodysCentre) {
    Animal a;
    a.pos = Vec3(10.0f, 20.0f, 30.0f);
    auto tris = animalPickTriangles(a);
    // The bounds start far outside the box, so the first corner replaces them.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (int v = 0; v < ANIMAL_PICK_FLOATS; v += 3)
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::fmin(lo[axis], tris[v + axis]);
            hi[axis] = std::fmax(hi[axis], tris[v + axis]);
        }
    EXPECT_FLOAT_EQ(lo[0], 9.625f);
    EXPECT_FLOAT_EQ(hi[0], 10.375f);
    // In height the box runs from 0.625 below the position to 0.125 above it, so its centre is
    // 0.25 lower than pos.y. On x and z it is centred, 0.375 to each side.
    EXPECT_FLOAT_EQ(lo[1], 19.375f);
    EXPECT_FLOAT_EQ(hi[1], 20.125f);
    EXPECT_FLOAT_EQ(lo[2], 29.625f);
    EXPECT_FLOAT_EQ(hi[2], 30.375f);
}

TEST(AnimalMesh, EveryFaceOfBothKindsShowsItsOwnCell) {
    // Faces in mesh order: +z (the front), -z (the back), -x, +x, bottom, top.
    struct FaceCase {
        int32_t kind;
        int face;
        const char* what;
        int axis;     // the axis the face is flat across
        float plane;  // its coordinate on that axis
        // Position in the texture's 16 x 16 cells: column gives u and row gives v.
        int row, column;
    };
    const FaceCase cases[] = {
        {0, 0, "kind 0 front", 2, 0.25f, 7, 7},     {0, 1, "kind 0 back", 2, -0.25f, 1, 9},
        {0, 2, "kind 0 -x side", 0, -0.25f, 0, 9},  {0, 3, "kind 0 +x side", 0, 0.25f, 0, 9},
        {0, 4, "kind 0 bottom", 1, -0.25f, 0, 9},   {0, 5, "kind 0 top", 1, 0.25f, 0, 9},
        {1, 0, "kind 1 front", 2, 0.25f, 1, 11},    {1, 1, "kind 1 back", 2, -0.25f, 3, 11},
        {1, 2, "kind 1 -x side", 0, -0.25f, 2, 11}, {1, 3, "kind 1 +x side", 0, 0.25f, 2, 11},
        {1, 4, "kind 1 bottom", 1, -0.25f, 2, 11},  {1, 5, "kind 1 top", 1, 0.25f, 2, 11},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        float coords[BOX_FLOATS];
        buildAnimalMesh(c.kind, 1.0f, coords);
        // Texture coordinates lie between 0 and 1, so 9 and -9 are replaced by the first vertex.
        float uMin = 9, uMax = -9, vMin = 9, vMax = -9;
        for (int v = 0; v < VERTICES_PER_QUAD; ++v) {
            // Faces follow one another with four vertices each: vertex 1 of face 2 is vertex 9 of
            // the mesh. Components 0 to 2 are the position, 3 and 4 the texture coordinates.
            const float* f = coords + (c.face * VERTICES_PER_QUAD + v) * NUM_COMPS;
            EXPECT_FLOAT_EQ(f[c.axis], c.plane) << "vertex " << v;
            uMin = std::fmin(uMin, f[3]);
            uMax = std::fmax(uMax, f[3]);
            vMin = std::fmin(vMin, f[4]);
            vMax = std::fmax(vMax, f[4]);
        }
        // The whole cell, no more and no less.
        EXPECT_FLOAT_EQ(uMin, c.column / 16.0f);
        // Column 11, for example, must span 0.6875 to 0.75. Checking both ends catches a face that
        // shows part of a neighbouring cell as well as one that shows too little.
        EXPECT_FLOAT_EQ(uMax, (c.column + 1) / 16.0f);
        EXPECT_FLOAT_EQ(vMin, c.row / 16.0f);
        EXPECT_FLOAT_EQ(vMax, (c.row + 1) / 16.0f);
    }
}
