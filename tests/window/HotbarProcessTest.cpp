// The hotbar in the real game: the picker fills slot 1 with dirt, the key 2
// holds slot 2 (still the first cube item), the wheel goes back to slot 1,
// and the middle button on the grass under the feet puts grass there. Each
// step is judged on the held item's icon at the top left.
#include <gtest/gtest.h>

#include <string>

#include "window/GameDriver.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;

// Button centres of the 400 x 300 menus, and the picker's dirt cell.
constexpr int COLUMN_X = 200;
constexpr int ROW_Y[] = {71, 119, 166, 214, 261};
constexpr int NEW_WORLD_X = 175;
constexpr int DIRT_CELL_X = 106, DIRT_CELL_Y = 19;
// The held item's icon: 32 pixels at the HUD scale of a window 300 high.
constexpr kwtest::Region ICON{0, 0, 45, 45};

TEST(HotbarProcess, TheNumberKeysTheWheelAndTheMiddleButtonChangeTheHeldItem) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    Screenshot screen = game.screenshot();
    ASSERT_TRUE(game.clickUntil(NEW_WORLD_X, ROW_Y[0], kwtest::changedFrom(screen, screen.whole(), 5.0),
                                kwtest::SCREEN_WAIT_MS, &screen));
    ASSERT_TRUE(game.clickUntil(COLUMN_X, ROW_Y[2], kwtest::changedFrom(screen, screen.whole(), 5.0),
                                kwtest::SCREEN_WAIT_MS, &screen));
    ASSERT_TRUE(game.clickUntil(COLUMN_X, ROW_Y[1], kwtest::changedFrom(screen, screen.whole(), 5.0)));
    ASSERT_TRUE(game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS)) << "the world never showed";
    const Screenshot grass = game.waitForSteadyScreen();
    ASSERT_TRUE(grass.valid());

    Screenshot open;
    ASSERT_TRUE(
        game.holdKeyUntil("Return", kwtest::changedFrom(grass, grass.centre(100), 5.0), kwtest::SCREEN_WAIT_MS, &open));
    ASSERT_TRUE(game.clickUntil(DIRT_CELL_X, DIRT_CELL_Y, kwtest::changedFrom(open, open.centre(100), 5.0)));
    const Screenshot dirt = game.waitForSteadyScreen();
    ASSERT_TRUE(dirt.valid());
    kwtest::keepScreenshot(dirt, "hotbar-1-dirt.png");
    ASSERT_GT(dirt.difference(grass, ICON), 5.0) << "the picker did not fill the held slot";

    Screenshot seen;
    ASSERT_TRUE(game.holdKeyUntil("2", kwtest::changedFrom(dirt, ICON, 5.0), kwtest::SCREEN_WAIT_MS, &seen))
        << "key 2 did not take slot 2";
    EXPECT_LT(seen.difference(grass, ICON), 2.0) << "slot 2 holds the first cube item";
    kwtest::keepScreenshot(seen, "hotbar-2-slot2.png");

    ASSERT_TRUE(game.holdButtonUntil(4, kwtest::changedFrom(seen, ICON, 5.0), kwtest::SCREEN_WAIT_MS, &seen))
        << "the wheel did not step back to slot 1";
    EXPECT_LT(seen.difference(dirt, ICON), 2.0) << "slot 1 still holds the dirt";

    // Look down at the grass under the feet, then pick it.
    ASSERT_TRUE(game.pointAt(200, 100));
    for (int i = 0; i < 40; ++i) {
        game.send("mousemove_relative -- 0 40");
        game.sleepMs(40);
    }
    const Screenshot down = game.waitForSteadyScreen();
    ASSERT_TRUE(down.valid());
    ASSERT_TRUE(game.holdButtonUntil(2, kwtest::changedFrom(down, ICON, 5.0), kwtest::SCREEN_WAIT_MS, &seen))
        << "the middle button took nothing";
    kwtest::keepScreenshot(seen, "hotbar-3-picked.png");
    EXPECT_LT(seen.difference(grass, ICON), 2.0) << "the grass went into slot 1";
    EXPECT_EQ(game.stop(), 0);
}

}  // namespace
