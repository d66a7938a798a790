// Keys rebound on the Keys screen of the real game: walk forward moved from
// w to i, then a new world where i walks and w does nothing; the choice is
// in keys.settings afterwards.
#include <gtest/gtest.h>

#include <string>

#include "window/GameDriver.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;

// Button centres of the 400 x 300 menus: the column, its rows, New World
// cut short beside its server button, the left column's top button (Keys
// on the settings screen) and the right column's (Back).
constexpr int COLUMN_X = 200;
constexpr int ROW_Y[] = {71, 119, 166, 214, 261};
constexpr int NEW_WORLD_X = 175;
constexpr int LEFT_X = 53, RIGHT_X = 347, TOP_Y = 24;
// The Keys screen's first row (walk forward).
constexpr kwtest::Region FIRST_ROW{106, 48, 294, 95};

bool clickChanges(GameDriver& game, int x, int y, Screenshot& screen) {
    return game.clickUntil(x, y, kwtest::changedFrom(screen, screen.whole(), 3.0), kwtest::SCREEN_WAIT_MS, &screen);
}

TEST(KeysProcess, AKeyBoundOnTheKeysScreenWalksAndTheOldOneNoLonger) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    Screenshot screen = game.screenshot();
    ASSERT_TRUE(clickChanges(game, COLUMN_X, ROW_Y[2], screen)) << "Settings did not open";
    ASSERT_TRUE(clickChanges(game, LEFT_X, TOP_Y, screen)) << "Keys did not open";
    kwtest::keepScreenshot(screen, "keys-1-screen.png");
    ASSERT_TRUE(game.clickUntil(COLUMN_X, ROW_Y[0], kwtest::changedFrom(screen, FIRST_ROW, 2.0), kwtest::SCREEN_WAIT_MS,
                                &screen))
        << "the forward row did not wait for a key";
    ASSERT_TRUE(game.holdKeyUntil("i", kwtest::changedFrom(screen, FIRST_ROW, 2.0), kwtest::SCREEN_WAIT_MS, &screen))
        << "the key did not come to the row";
    kwtest::keepScreenshot(screen, "keys-2-bound.png");
    ASSERT_TRUE(clickChanges(game, RIGHT_X, TOP_Y, screen)) << "Back did not leave the Keys screen";
    ASSERT_TRUE(game.waitForFile("keys.settings"));
    const std::vector<unsigned char> bytes = kwtest::fileBytes(game.dir() + "/keys.settings");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).rfind("forward i\nback s\n", 0), 0u);
    ASSERT_TRUE(clickChanges(game, RIGHT_X, TOP_Y, screen)) << "Back did not leave the settings";
    ASSERT_TRUE(clickChanges(game, NEW_WORLD_X, ROW_Y[0], screen));
    ASSERT_TRUE(clickChanges(game, COLUMN_X, ROW_Y[2], screen)) << "Flat opened no memory screen";
    ASSERT_TRUE(game.clickUntil(COLUMN_X, ROW_Y[1], kwtest::changedFrom(screen, screen.whole(), 5.0)));
    ASSERT_TRUE(game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS)) << "the world never showed";
    const Screenshot standing = game.waitForSteadyScreen();
    ASSERT_TRUE(standing.valid());

    // w held for a good while: the view stays.
    ASSERT_TRUE(game.send("keydown w"));
    Screenshot seen;
    const bool wMoved = game.waitForScreen(kwtest::changedFrom(standing, standing.whole(), 2.0), 3000, &seen);
    ASSERT_TRUE(game.send("keyup w"));
    EXPECT_FALSE(wMoved) << "w still walks";

    ASSERT_TRUE(game.send("keydown i"));
    const bool iMoved = game.waitForScreen(kwtest::changedFrom(standing, standing.whole(), 2.0), 15000, &seen);
    ASSERT_TRUE(game.send("keyup i"));
    kwtest::keepScreenshot(seen, "keys-3-walked.png");
    EXPECT_TRUE(iMoved) << "i does not walk";
    EXPECT_EQ(game.stop(), 0);
}

}  // namespace
