// The interface settings in the real game: Deutsch chosen in Settings shows
// German on the main screen at once and after a restart; a GUI scale of 2
// doubles a button, so a click where only the larger button reaches opens
// it, and misses at a scale of 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Files.h"
#include "window/GameDriver.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;

// The 400 x 300 menus at Auto: the column's rows, the left column's second
// button (Language on the settings screen) and the right column's top (Back).
constexpr int COLUMN_X = 200;
constexpr int ROW_Y[] = {71, 119, 166, 214, 261};
constexpr int LEFT_X = 53, LANGUAGE_Y = 71, RIGHT_X = 347, TOP_Y = 24;
// Settings and Quit on the main screen, below the swaying slogan and above the credit lines.
constexpr kwtest::Region COLUMN{105, 140, 295, 235};

bool writeInterface(const GameDriver& game, std::vector<unsigned char> bytes) {
    return kw::writeFile((game.dir() + "/interface.settings").c_str(), bytes.data(), bytes.size());
}

TEST(InterfaceProcess, DeutschShowsOnTheMainScreenAndAfterARestart) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    const Screenshot english = game.waitForSteadyScreen();
    ASSERT_TRUE(english.valid());
    Screenshot screen = english;
    ASSERT_TRUE(game.clickUntil(COLUMN_X, ROW_Y[2], kwtest::changedFrom(screen, screen.whole(), 3.0),
                                kwtest::SCREEN_WAIT_MS, &screen));
    ASSERT_TRUE(game.clickUntil(LEFT_X, LANGUAGE_Y, kwtest::changedFrom(screen, screen.whole(), 1.0),
                                kwtest::SCREEN_WAIT_MS, &screen))
        << "the Language button changed nothing";
    ASSERT_TRUE(game.clickUntil(RIGHT_X, TOP_Y, kwtest::changedFrom(screen, screen.whole(), 3.0)));
    const Screenshot german = game.waitForSteadyScreen();
    ASSERT_TRUE(german.valid());
    kwtest::keepScreenshot(german, "interface-1-german.png");
    EXPECT_GT(german.difference(english, COLUMN), 1.0) << "the main screen's labels did not change";
    EXPECT_EQ(kwtest::fileBytes(game.dir() + "/interface.settings"), (std::vector<unsigned char>{1, 0}));
    EXPECT_EQ(game.stop(), 0);

    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    const Screenshot again = game.waitForSteadyScreen();
    ASSERT_TRUE(again.valid());
    kwtest::keepScreenshot(again, "interface-2-german-again.png");
    EXPECT_LT(again.difference(german, COLUMN), 0.5) << "the restarted game is not in German";
    EXPECT_EQ(game.stop(), 0);
}

// Settings, row 2 of the column: 150 x 38 at 1x, from x = 125; 300 x 76 at
// 2x, from x = 50, its top at y = 228. (330, 262) lies in the larger alone.
TEST(InterfaceProcess, AScaleOfTwoDoublesAButton) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(writeInterface(game, {0, 1}));
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    const Screenshot small = game.waitForSteadyScreen();
    ASSERT_TRUE(small.valid());
    kwtest::keepScreenshot(small, "interface-3-scale1.png");
    EXPECT_FALSE(game.clickUntil(330, 262, kwtest::changedFrom(small, COLUMN, 3.0), 3000))
        << "a click beside the 1x buttons opened something";
    EXPECT_EQ(game.stop(), 0);

    ASSERT_TRUE(writeInterface(game, {0, 2}));
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    // The slogan sways larger at 2x: the screen settles within a wider margin.
    const Screenshot large = game.waitForSteadyScreen(kwtest::SETTLE_WAIT_MS, 3.0);
    ASSERT_TRUE(large.valid());
    kwtest::keepScreenshot(large, "interface-4-scale2.png");
    EXPECT_TRUE(game.clickUntil(330, 262, kwtest::changedFrom(large, large.whole(), 3.0)))
        << "the 2x Settings button did not take the click";
    EXPECT_EQ(game.stop(), 0);
}

}  // namespace
