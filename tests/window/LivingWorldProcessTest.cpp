// The living world in the real game, played as a new player would in a
// flat world: the HUD's texts and item icon and the p key, animals in view,
// and an explosive block taken from the picker, lit with the igniter, going
// off and leaving a crater that is still there in the saved world.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window/GameDriver.h"

namespace {

using kwtest::fileBytes;
using kwtest::GameDriver;
using kwtest::Screenshot;

// Button centres of the 800 x 480 menus.
constexpr int COLUMN_X = 400;
constexpr int ROW_Y[] = {114, 190, 266, 342, 418};

// A picker cell of the 8 x 8 cube grid at 800 x 480 (cells of 60 from x = 160).
// The grid changes the middle of the window far more than animals walking
// through it do.
void pickCube(GameDriver& game, int item) {
    const Screenshot playing = game.screenshot();
    Screenshot picker;
    ASSERT_TRUE(game.holdKeyUntil("Return", kwtest::changedFrom(playing, playing.centre(150), 15.0),
                                  kwtest::SCREEN_WAIT_MS, &picker))
        << "Return opened no picker";
    ASSERT_TRUE(game.clickUntil(160 + (item % 8) * 60 + 30, (item / 8) * 60 + 30,
                                kwtest::changedFrom(picker, picker.centre(150), 15.0)))
        << "the picker did not close on item " << item;
}

// The view turns with mouse travel times frame length; plenty of travel
// ends straight down, where the pitch stops.
Screenshot lookStraightDown(GameDriver& game) {
    game.pointAt(400, 240);
    for (int i = 0; i < 40; ++i) {
        game.send("mousemove_relative -- 0 40");
        game.sleepMs(30);
    }
    return game.waitForSteadyScreen(kwtest::SETTLE_WAIT_MS, 1.0);
}

// Pig pink, or cow white (not the sky's blue-white), anywhere in the 3D
// view outside the stats texts and the held item.
int animalPixels(const Screenshot& s) {
    int n = 0;
    for (int y = 150; y < 330; ++y)
        for (int x = 0; x < 640; ++x) {
            const kwtest::Rgba c = s.at(x, y);
            const int r = c[0], g = c[1], b = c[2];
            const bool pink = r > g + 30 && r > b + 20;
            const bool white = std::min({r, g, b}) > 200 && std::abs(r - b) < 30;
            n += pink || white ? 1 : 0;
        }
    return n;
}

uint8_t cellOf(const std::vector<unsigned char>& grid, int x, int y, int z) {
    return grid[size_t(x) * 64 * 256 + size_t(y) * 256 + size_t(z)];
}

// Under the crosshair: the top of the cube under the feet, straight down;
// and the held item, which swings with every put.
constexpr kwtest::Region UNDER_FEET{350, 190, 450, 290};
constexpr kwtest::Region HELD_ITEM{600, 300, 800, 480};

// The explosive's red under the crosshair (grass is green, dirt brown).
int explosiveRed(const Screenshot& s) {
    int n = 0;
    for (int y = UNDER_FEET.y0; y < UNDER_FEET.y1; ++y)
        for (int x = UNDER_FEET.x0; x < UNDER_FEET.x1; ++x) {
            const kwtest::Rgba c = s.at(x, y);
            n += c[0] > c[1] + 60 && c[0] > c[2] + 60 ? 1 : 0;
        }
    return n;
}

bool statsHidden(const Screenshot& s) { return kwtest::whitePixels(s, 0, 0, 250, 150) == 0; }

TEST(LivingWorldProcess, HudAnimalsAndAnExplosiveInAFlatWorld) {
    GameDriver game;
    // Animals on; no night, so that they keep their colours.
    kwtest::GameSettings settings;
    settings.animals = true;
    ASSERT_TRUE(game.writeSettings(settings));
    ASSERT_TRUE(game.start()) << game.output();
    ASSERT_TRUE(game.passTitle()) << "no title screen, or Return did not leave it";
    Screenshot screen = game.screenshot();
    const auto next = [&](int x, int y, const char* what) {
        EXPECT_TRUE(
            game.clickUntil(x, y, kwtest::changedFrom(screen, screen.whole(), 2.0), kwtest::SCREEN_WAIT_MS, &screen))
            << what << " led nowhere";
    };
    next(360, ROW_Y[0], "New World");
    next(COLUMN_X, ROW_Y[2], "Flat");
    next(COLUMN_X, ROW_Y[1], "Performance");
    ASSERT_TRUE(game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS)) << "the world never showed";

    // The item icon in the top left corner, the stats texts beside it.
    const Screenshot shown = game.waitForSteadyScreen(kwtest::SETTLE_WAIT_MS, 2.0);
    ASSERT_TRUE(shown.valid()) << "the world never came to rest";
    kwtest::keepScreenshot(shown, "living-1-hud.png");
    EXPECT_GT(kwtest::whitePixels(shown, 0, 0, 250, 150), 100) << "no stats texts";
    Screenshot hidden;
    EXPECT_TRUE(game.holdKeyUntil("p", statsHidden, kwtest::SCREEN_WAIT_MS, &hidden)) << "p left the stats texts up";
    kwtest::keepScreenshot(hidden, "living-2-hud-hidden.png");
    EXPECT_EQ(kwtest::whitePixels(hidden, 0, 0, 250, 150), 0) << "p left the stats texts up";
    EXPECT_GT(hidden.difference(shown, 4, 4, 68, 68), 3.0) << "p left the item icon up";
    EXPECT_TRUE(game.holdKeyUntil("p", kwtest::hudStatsShown)) << "p did not bring the HUD back";

    // The herd stands around the player: turning around shows some of it.
    int mostAnimal = 0;
    game.send("keydown Left");
    game.waitForScreen(
        [&](const Screenshot& s) {
            const int n = animalPixels(s);
            if (n > mostAnimal) {
                mostAnimal = n;
                kwtest::keepScreenshot(s, "living-3-animals.png");
            }
            return n > 40;
        },
        30000);
    game.send("keyup Left");
    EXPECT_GT(mostAnimal, 40) << "no animal seen while turning around";

    // The explosive block from the picker, put under the feet (the player is lifted onto it) ...
    ASSERT_NO_FATAL_FAILURE(pickCube(game, 46));
    const Screenshot down = lookStraightDown(game);
    ASSERT_TRUE(down.valid()) << "the view did not settle looking down";
    EXPECT_TRUE(game.holdButtonUntil(3, kwtest::changedFrom(down, UNDER_FEET, 3.0))) << "no explosive put";
    // ... and lit with the igniter from on top of it.
    ASSERT_NO_FATAL_FAILURE(pickCube(game, 45));
    const Screenshot onExplosive = lookStraightDown(game);
    ASSERT_TRUE(onExplosive.valid());
    ASSERT_GT(explosiveRed(onExplosive), 2000) << "no explosive under the feet";
    Screenshot lit;
    EXPECT_TRUE(game.holdButtonUntil(3, kwtest::changedFrom(onExplosive, HELD_ITEM, 3.0), kwtest::SCREEN_WAIT_MS, &lit))
        << "the igniter was not used";
    kwtest::keepScreenshot(lit, "living-4-lit.png");
    // Gone off after its fuse: the view at rest again and no red under the
    // feet (the cloud of a blast is red too, but never at rest).
    Screenshot crater;
    bool blown = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kwtest::SETTLE_WAIT_MS);
    while (!blown && std::chrono::steady_clock::now() < deadline && game.running()) {
        crater = game.waitForSteadyScreen(kwtest::SETTLE_WAIT_MS, 1.0);
        blown = crater.valid() && explosiveRed(crater) < 100;
    }
    kwtest::keepScreenshot(crater, "living-5-crater.png");
    EXPECT_TRUE(blown) << "the explosive never went off";

    // Leaving with o writes the world: the explosive is gone and the ground around it torn.
    ASSERT_TRUE(game.holdKeyUntil(
        "o", [](const Screenshot& s) { return !kwtest::hudStatsShown(s); }, kwtest::SCREEN_WAIT_MS, &screen))
        << "o did not leave the world";
    kwtest::keepScreenshot(screen, "living-6-menu.png");
    ASSERT_TRUE(game.waitForFile("World1.dump"));
    const std::vector<unsigned char> grid = fileBytes(game.dir() + "/World1.dump");
    ASSERT_EQ(grid.size(), size_t(256) * 64 * 256);
    EXPECT_EQ(std::count(grid.begin(), grid.end(), 47), 0) << "the explosive did not go off";
    int torn = 0;
    for (int x = 126; x <= 130; ++x)
        for (int z = 126; z <= 130; ++z) {
            torn += cellOf(grid, x, 1, z) == 0 ? 1 : 0;
            EXPECT_NE(cellOf(grid, x, 0, z), 0) << "the bottom layer went at " << x << "," << z;
        }
    EXPECT_GT(torn, 0) << "no crater in the ground";

    EXPECT_EQ(game.clickUntilExit(COLUMN_X, ROW_Y[3]), 0);  // Quit
}

}  // namespace
