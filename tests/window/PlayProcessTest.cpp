// A new player in the real game: walk forward, look down, dig the block
// under the crosshair and put one back, judged on the game window's pixels;
// and Space on the menu, which starts a world at once. Screenshots of every
// step are kept in the artefacts directory.
#include <gtest/gtest.h>

#include <string>

#include "window/GameDriver.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;

void keep(const Screenshot& s, const std::string& name) { kwtest::keepScreenshot(s, name); }

// Button centres of the 400 x 300 menus: the column, its rows, and New
// World cut short beside its server button.
constexpr int COLUMN_X = 200;
constexpr int ROW_Y[] = {71, 119, 166, 214, 261};
constexpr int NEW_WORLD_X = 175;
// The picker's cell of the dirt cube (item 1): cells of 37.5 from x = 50.
constexpr int DIRT_CELL_X = 106, DIRT_CELL_Y = 19;

// Under the crosshair, where digging and putting show.
constexpr kwtest::Region CROSSHAIR{150, 100, 250, 200};

// The flat world, so that what lies under the player is known: two layers
// of grass, the same cube below as on top.
TEST(PlayProcess, WalkLookDigAndPlaceInANewWorld) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle()) << "no title screen, or Return did not leave it";
    Screenshot screen = game.screenshot();
    ASSERT_TRUE(game.clickUntil(NEW_WORLD_X, ROW_Y[0], kwtest::changedFrom(screen, screen.whole(), 5.0),
                                kwtest::SCREEN_WAIT_MS, &screen))
        << "New World opened no terrain screen";
    ASSERT_TRUE(game.clickUntil(COLUMN_X, ROW_Y[2], kwtest::changedFrom(screen, screen.whole(), 5.0),
                                kwtest::SCREEN_WAIT_MS, &screen))
        << "Flat opened no memory screen";
    ASSERT_TRUE(game.clickUntil(COLUMN_X, ROW_Y[1], kwtest::changedFrom(screen, screen.whole(), 5.0)))
        << "Performance started no world";
    ASSERT_TRUE(game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS)) << "the world never showed";
    const Screenshot standing = game.waitForSteadyScreen();
    ASSERT_TRUE(standing.valid()) << "the new world never came to rest";
    ASSERT_EQ(standing.width, 400);
    ASSERT_EQ(standing.height, 300);
    keep(standing, "play-1-standing.png");

    Screenshot walked;
    ASSERT_TRUE(game.send("keydown w"));
    const bool moved = game.waitForScreen(kwtest::changedFrom(standing, standing.whole(), 2.0), 15000, &walked);
    ASSERT_TRUE(game.send("keyup w"));
    keep(walked, "play-2-walked.png");
    EXPECT_TRUE(moved) << "walking did not change the view";

    // Dirt from the picker, so that a cube put on the grass shows, and
    // digging it shows the grass again.
    const Screenshot stopped = game.waitForSteadyScreen();
    ASSERT_TRUE(stopped.valid()) << "the view did not settle after walking";
    Screenshot open;
    ASSERT_TRUE(game.holdKeyUntil("Return", kwtest::changedFrom(stopped, stopped.centre(100), 5.0),
                                  kwtest::SCREEN_WAIT_MS, &open))
        << "Return opened no picker";
    ASSERT_TRUE(game.clickUntil(DIRT_CELL_X, DIRT_CELL_Y, kwtest::changedFrom(open, open.centre(100), 5.0)))
        << "the picker did not close on the dirt cube";

    // Look down in small steps, as a hand moves a mouse over the window.
    ASSERT_TRUE(game.pointAt(200, 100));
    const Screenshot before = game.waitForSteadyScreen();
    ASSERT_TRUE(before.valid());
    // The turn grows with the frame time, so a loaded machine turns further per
    // pixel; plenty of travel ends straight down either way (the pitch stops there).
    // A game slowed down a great deal (under the sanitizers) can miss the
    // motion of a whole sweep while the grab warps the pointer back, so a
    // sweep that turned nothing is made again, three at most.
    Screenshot down;
    bool turned = false;
    for (int sweep = 0; sweep < 3 && !turned; ++sweep) {
        for (int i = 0; i < 40; ++i) {
            game.send("mousemove_relative -- 0 40");
            game.sleepMs(40);
        }
        down = game.waitForSteadyScreen();
        ASSERT_TRUE(down.valid()) << "the view did not settle looking down";
        turned = down.difference(before, 0, 0, 400, 300) > 5.0;
    }
    keep(down, "play-3-looking-down.png");
    EXPECT_TRUE(turned) << "looking down did not change the view";

    // The dirt under the feet: the player stands on it.
    ASSERT_TRUE(game.holdButtonUntil(3, kwtest::changedFrom(down, CROSSHAIR, 3.0))) << "no dirt put under the feet";
    const Screenshot onDirt = game.waitForSteadyScreen();
    ASSERT_TRUE(onDirt.valid());
    EXPECT_GT(onDirt.difference(down, CROSSHAIR), 3.0) << "the dirt under the feet does not show";

    // Dig: hold the left button until something happens under the crosshair.
    game.holdButtonUntil(1, kwtest::changedFrom(onDirt, CROSSHAIR, 3.0));
    const Screenshot dug = game.waitForSteadyScreen();
    ASSERT_TRUE(dug.valid());
    keep(dug, "play-4-dug.png");
    EXPECT_GT(dug.difference(onDirt, CROSSHAIR), 3.0) << "digging changed nothing under the crosshair";

    // Place a block back with the right button.
    game.holdButtonUntil(3, kwtest::changedFrom(dug, CROSSHAIR, 3.0));
    const Screenshot placed = game.waitForSteadyScreen();
    ASSERT_TRUE(placed.valid());
    keep(placed, "play-5-placed.png");
    EXPECT_GT(placed.difference(dug, CROSSHAIR), 3.0) << "placing changed nothing under the crosshair";

    EXPECT_EQ(game.stop(), 0);
}

// Space on any menu screen starts a noise world from the calendar clock:
// nothing here depends on the terrain it gives.
TEST(PlayProcess, SpaceOnTheMenuStartsANoiseWorld) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    // Off the grab, keys go to the window under the pointer.
    ASSERT_TRUE(game.pointAt(COLUMN_X, 20));
    ASSERT_TRUE(game.holdKeyUntil("space", kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS))
        << "Space on the main menu started no world";
    const Screenshot world = game.waitForSteadyScreen();
    ASSERT_TRUE(world.valid()) << "the noise world never came to rest";
    keep(world, "play-0-quick-start.png");
    EXPECT_EQ(game.stop(), 0);
    EXPECT_EQ(game.sanitizerReports(), "");
}

}  // namespace
