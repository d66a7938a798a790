// The living world in the real game, played as a new player would in a
// flat world: the HUD's texts and item icon and the p key, animals in view,
// and an explosive block taken from the picker, lit with the igniter, going
// off and leaving a crater that is still there in the saved world.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window/GameDriver.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;

// Button centres of the 800 x 480 menus.
constexpr int COLUMN_X = 400;
constexpr int ROW_Y[] = {114, 190, 266, 342, 418};

// A picker cell of the 8 x 8 cube grid at 800 x 480 (cells of 60 from x = 160).
void pickCube(GameDriver& game, int item) {
    game.tap("Return");
    game.sleepMs(400);
    game.click(160 + (item % 8) * 60 + 30, (item / 8) * 60 + 30);
    game.sleepMs(300);
}

// The view turns with mouse travel times frame length; plenty of travel
// ends straight down, where the pitch stops.
void lookStraightDown(GameDriver& game) {
    game.pointAt(400, 240);
    for (int i = 0; i < 40; ++i) {
        game.send("mousemove_relative -- 0 40");
        game.sleepMs(30);
    }
    game.sleepMs(400);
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

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint8_t cellOf(const std::vector<unsigned char>& grid, int x, int y, int z) {
    return grid[size_t(x) * 64 * 256 + size_t(y) * 256 + size_t(z)];
}

TEST(LivingWorldProcess, HudAnimalsAndAnExplosiveInAFlatWorld) {
    GameDriver game;
    ASSERT_TRUE(game.start());
    game.sleepMs(2500);
    game.tap("Return");  // title screen
    game.sleepMs(600);
    game.click(COLUMN_X, ROW_Y[0]);  // first start: the Classic pack
    game.click(360, ROW_Y[0]);       // New World
    game.click(COLUMN_X, ROW_Y[2]);  // Flat
    game.click(COLUMN_X, ROW_Y[1]);  // Performance
    game.sleepMs(3000);

    // The item icon in the top left corner, the stats texts beside it.
    const Screenshot shown = game.screenshot();
    kwtest::keepScreenshot(shown, "living-1-hud.png");
    EXPECT_GT(kwtest::whitePixels(shown, 0, 0, 250, 150), 100) << "no stats texts";
    game.tap("p");
    game.sleepMs(300);
    const Screenshot hidden = game.screenshot();
    kwtest::keepScreenshot(hidden, "living-2-hud-hidden.png");
    EXPECT_EQ(kwtest::whitePixels(hidden, 0, 0, 250, 150), 0) << "p left the stats texts up";
    EXPECT_GT(hidden.difference(shown, 4, 4, 68, 68), 3.0) << "p left the item icon up";
    game.tap("p");
    game.sleepMs(300);

    // The herd stands around the player: turning once around shows some of it.
    int mostAnimal = 0;
    game.send("keydown Left");
    for (int i = 0; i < 12; ++i) {
        game.sleepMs(350);
        const Screenshot s = game.screenshot();
        const int n = animalPixels(s);
        if (n > mostAnimal) {
            mostAnimal = n;
            kwtest::keepScreenshot(s, "living-3-animals.png");
        }
    }
    game.send("keyup Left");
    EXPECT_GT(mostAnimal, 40) << "no animal seen while turning around";

    // The explosive block from the picker, put under the feet (the player is lifted onto it) ...
    pickCube(game, 46);
    lookStraightDown(game);
    game.pressButton(3);
    game.sleepMs(300);
    // ... and lit with the igniter from on top of it.
    pickCube(game, 45);
    lookStraightDown(game);
    game.pressButton(3);
    kwtest::keepScreenshot(game.screenshot(), "living-4-lit.png");
    game.sleepMs(2500);
    kwtest::keepScreenshot(game.screenshot(), "living-5-crater.png");

    // Leaving with o writes the world: the explosive is gone and the ground around it torn.
    game.tap("o");
    game.sleepMs(800);
    kwtest::keepScreenshot(game.screenshot(), "living-6-menu.png");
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

    game.click(COLUMN_X, ROW_Y[3]);  // Quit
    EXPECT_EQ(game.waitForExit(10000), 0);
}

}  // namespace
