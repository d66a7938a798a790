// Where the real game's player stands, as a player finds out: a world left
// standing on a stair is loaded with the player on the stair again, not in
// it, and a step forward moves them; a player sneaking off a pillar stays
// on it, and walks off and falls without Shift. Each world is a slot laid
// out cell by cell; where the body stood is the spawn cell the game writes
// when the world is left from the pause screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "window/GameDriver.h"
#include "window/SlotWorld.h"

namespace {

using kwtest::Cell;
using kwtest::GameDriver;
using kwtest::Screenshot;

// A floor of cubes up to y = 9 under the whole world: a body standing on it
// has its eye in cell 11.
constexpr int32_t FLOOR_TOP = 9;
constexpr int32_t STANDING_ON_FLOOR = 11;

// The view at rest facing +z along a stair or over the floor: sky in the
// top right corner and above the crosshair, ground (green, not the sky's blue) across the bottom.
void expectStandingView(const Screenshot& s, const std::string& what) {
    ASSERT_TRUE(s.valid()) << what;
    for (const int x : {5, s.width / 2, s.width - 5}) {
        const kwtest::Rgba ground = s.at(x, s.height - 5);
        EXPECT_GT(ground[1], ground[2]) << what << ": no ground at the bottom, x " << x;
    }
    // The item icon covers the top left corner.
    for (const int x : {s.width / 2, s.width - 5}) {
        const kwtest::Rgba sky = s.at(x, 5);
        EXPECT_GT(sky[2], sky[0]) << what << ": no sky at the top, x " << x;
    }
}

// Steps rising along +x, one cell each, from x = 120 to 124: the step at
// x = 123 has its top at y = 13, so its standing eye is in cell 15 (the next
// step's top face stays below the eye). Walking +z stays on the step.
kwtest::SlotGrid stairs() {
    kwtest::SlotGrid grid;
    grid.fill(0, 255, 0, 255, FLOOR_TOP);
    for (int32_t k = 0; k < 5; ++k) grid.fill(120 + k, 120 + k, 100, 160, FLOOR_TOP + 1 + k);
    return grid;
}

TEST(StandingProcess, AWorldLeftOnAStairLoadsWithThePlayerOnTheStair) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    const Cell onStair{123, 15, 128};
    // The player drops onto the stair from high up, and the game saves
    // where they came to stand; the second row, a cell inside the stair,
    // is what the server writes for a hill at its fixed spawn.
    struct Case {
        const char* what;
        Cell written;
    };
    const Case cases[] = {{"fallen onto the stair", {123, 40, 128}}, {"a cell inside the stair", {123, 12, 128}}};
    // The main menu offers Load World when it finds a world at its start.
    ASSERT_TRUE(kwtest::writeSlot(game.dir(), stairs(), cases[0].written));
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(kwtest::writeSlot(game.dir(), stairs(), c.written));
        ASSERT_TRUE(kwtest::loadSlot(game)) << "the slot never loaded";
        std::optional<Cell> left = kwtest::leaveByPause(game);
        ASSERT_TRUE(left) << "no spawn cell written";
        EXPECT_EQ(*left, onStair);

        // Loaded again: on the stair, seeing along it, and left unmoved.
        ASSERT_TRUE(kwtest::loadSlot(game));
        const Screenshot loaded = game.waitForSteadyScreen();
        kwtest::keepScreenshot(loaded, std::string("standing-stair-loaded-") + (c.written.y > 20 ? "1" : "2") + ".png");
        expectStandingView(loaded, "loaded on the stair");
        left = kwtest::leaveByPause(game);
        ASSERT_TRUE(left);
        EXPECT_EQ(*left, onStair);

        // A step forward (+z, the way a loaded player faces) moves the player along the stair.
        ASSERT_TRUE(kwtest::loadSlot(game));
        kwtest::holdKeys(game, {"w"}, 1000);
        left = kwtest::leaveByPause(game);
        ASSERT_TRUE(left);
        EXPECT_EQ(left->x, onStair.x);
        EXPECT_EQ(left->y, onStair.y);
        EXPECT_GT(left->z, onStair.z) << "walking did not move the player";
    }
    EXPECT_EQ(game.stop(), 0);
    EXPECT_EQ(game.sanitizerReports(), "");
}

// A pillar one cell wide, its top at y = 17, standing on the floor: the
// standing eye on it is in cell 19.
kwtest::SlotGrid pillar() {
    kwtest::SlotGrid grid;
    grid.fill(0, 255, 0, 255, FLOOR_TOP);
    grid.fill(140, 140, 128, 128, 17);
    return grid;
}

TEST(StandingProcess, SneakingKeepsThePlayerOnAPillarAndWalkingOffFalls) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    const Cell onPillar{140, 19, 128};
    ASSERT_TRUE(kwtest::writeSlot(game.dir(), pillar(), onPillar));
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    ASSERT_TRUE(kwtest::loadSlot(game));
    // Shift held, off every side (forward, back, left, right) and over two
    // corners, each long enough to cross the pillar twice at a sneak.
    const std::vector<std::vector<std::string>> ways = {{"w"}, {"s"}, {"a"}, {"d"}, {"w", "d"}, {"s", "a"}};
    for (const std::vector<std::string>& way : ways) {
        std::vector<std::string> keys{"Shift_L"};
        keys.insert(keys.end(), way.begin(), way.end());
        kwtest::holdKeys(game, keys, 2500);
    }
    std::optional<Cell> left = kwtest::leaveByPause(game);
    ASSERT_TRUE(left) << "no spawn cell written";
    EXPECT_EQ(*left, onPillar) << "the sneaking player left the pillar";

    // Without Shift, forward off the pillar: down on the floor, past the pillar.
    ASSERT_TRUE(kwtest::writeSlot(game.dir(), pillar(), onPillar));
    ASSERT_TRUE(kwtest::loadSlot(game));
    kwtest::holdKeys(game, {"w"}, 1000);
    const Screenshot fallen = game.waitForSteadyScreen();
    kwtest::keepScreenshot(fallen, "standing-pillar-walked-off.png");
    left = kwtest::leaveByPause(game);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->x, onPillar.x);
    EXPECT_EQ(left->y, STANDING_ON_FLOOR) << "the player did not fall";
    EXPECT_GT(left->z, onPillar.z);
    EXPECT_EQ(game.stop(), 0);
    EXPECT_EQ(game.sanitizerReports(), "");
}

}  // namespace
