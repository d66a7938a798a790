// A new player in the real game: walk forward, look down, dig the block
// under the crosshair and put one back, judged on the game window's pixels.
// Screenshots of every step are kept in the artefacts directory.
#include <gtest/gtest.h>

#include <string>

#include "window/GameDriver.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;

void keep(const Screenshot& s, const std::string& name) { kwtest::keepScreenshot(s, name); }

TEST(PlayProcess, WalkLookDigAndPlaceInANewWorld) {
    GameDriver game;
    ASSERT_TRUE(game.start("scrW 400 scrH 300"));
    game.sleepMs(2500);  // the credit line, then the title screen
    ASSERT_TRUE(game.tap("Return"));
    game.sleepMs(800);
    // Space on any menu screen starts a noise world at once; h takes the mouse.
    ASSERT_TRUE(game.tap("space"));
    game.sleepMs(3000);  // generation, then the first chunks around the player
    ASSERT_TRUE(game.tap("h"));
    game.sleepMs(500);
    const Screenshot standing = game.screenshot();
    ASSERT_EQ(standing.width, 400);
    ASSERT_EQ(standing.height, 300);
    keep(standing, "play-1-standing.png");

    ASSERT_TRUE(game.send("keydown w"));
    game.sleepMs(1000);
    ASSERT_TRUE(game.send("keyup w"));
    game.sleepMs(1500);
    const Screenshot walked = game.screenshot();
    keep(walked, "play-2-walked.png");
    EXPECT_GT(walked.difference(standing, 0, 0, 400, 300), 2.0) << "walking did not change the view";

    // Look down in small steps, as a hand moves a mouse over the window.
    ASSERT_TRUE(game.pointAt(200, 100));
    game.sleepMs(300);
    const Screenshot before = game.screenshot();
    // The turn grows with the frame time, so a loaded machine turns further per
    // pixel; plenty of travel ends straight down either way (the pitch stops there).
    for (int i = 0; i < 40; ++i) {
        game.send("mousemove_relative -- 0 40");
        game.sleepMs(40);
    }
    game.sleepMs(800);
    const Screenshot down = game.screenshot();
    keep(down, "play-3-looking-down.png");
    EXPECT_GT(down.difference(before, 0, 0, 400, 300), 5.0) << "looking down did not change the view";

    // Dig: hold the left button for a few frames.
    game.pressButton(1);
    game.sleepMs(500);
    const Screenshot dug = game.screenshot();
    keep(dug, "play-4-dug.png");
    EXPECT_GT(dug.difference(down, 150, 100, 250, 200), 3.0) << "digging changed nothing under the crosshair";

    // Place a block back with the right button.
    game.pressButton(3);
    game.sleepMs(500);
    const Screenshot placed = game.screenshot();
    keep(placed, "play-5-placed.png");
    EXPECT_GT(placed.difference(dug, 150, 100, 250, 200), 3.0) << "placing changed nothing under the crosshair";

    EXPECT_EQ(game.stop(), 0);
}

}  // namespace
