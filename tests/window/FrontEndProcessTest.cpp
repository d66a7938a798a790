// The front end of the real game as a new player meets it: the credit and
// title screens, the texture pack on a first start, settings written to
// their files, a new world through the memory screen and its loading text,
// the in-game menu and Quit. Judged on window pixels, files and the exit
// status; every screen is kept in the artefacts directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "window/GameDriver.h"

namespace {

using kwtest::fileBytes;
using kwtest::GameDriver;
using kwtest::Screenshot;
using Bytes = std::vector<unsigned char>;

void keep(const Screenshot& s, const std::string& name) { kwtest::keepScreenshot(s, name); }

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool isWhite(const kwtest::Rgba& c) { return c[0] > 230 && c[1] > 230 && c[2] > 230; }

using kwtest::whitePixels;

// The rightmost white pixel column in a rectangle, -1 when there is none.
int rightmostWhite(const Screenshot& s, int x0, int y0, int x1, int y1) {
    int right = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (isWhite(s.at(x, y))) right = std::max(right, x);
    return right;
}

// Button centres of an 800 x 480 window (top-left origin).
constexpr int COLUMN_X = 400;
constexpr int ROW_Y[] = {114, 190, 266, 342, 418};
constexpr int RIGHT_X = 715;
constexpr int BACK_Y = 38;

// A click that changes a button's label: waits until the button's region
// shows it (the other screens stand still, any change is the click's).
// `screen` is the screen before and after.
void clickTo(GameDriver& game, int x, int y, Screenshot& screen, const kwtest::Region& r, const char* what) {
    EXPECT_TRUE(game.clickUntil(x, y, kwtest::changedFrom(screen, r, 0.1), kwtest::SCREEN_WAIT_MS, &screen))
        << what << " changed nothing";
}

// A click that leads to another screen: far more change than the main
// screen's swaying slogan makes.
void clickTo(GameDriver& game, int x, int y, Screenshot& screen, const char* what) {
    EXPECT_TRUE(
        game.clickUntil(x, y, kwtest::changedFrom(screen, screen.whole(), 2.0), kwtest::SCREEN_WAIT_MS, &screen))
        << what << " led nowhere";
}

// "Generating new world" centred on black: white only in the middle band.
bool generatingShown(const Screenshot& s) {
    return whitePixels(s, 280, 230, 520, 250) > 100 && whitePixels(s, 0, 0, 800, 200) == 0;
}

// No settings files here: this is a first start.
TEST(FrontEndProcess, FirstStartSettingsNewWorldInGameMenuAndQuit) {
    GameDriver game;
    ASSERT_TRUE(game.start()) << game.output();
    // The credit line is the first frame: start caught it within its two seconds.
    const Screenshot credit = game.firstFrame();
    keep(credit, "frontend-1-credit.png");
    EXPECT_GT(whitePixels(credit, 250, 230, 550, 250), 100) << "no credit line";
    EXPECT_EQ(whitePixels(credit, 0, 0, 800, 200), 0) << "the credit screen is black around the line";

    Screenshot title;
    EXPECT_TRUE(game.waitForScreen(kwtest::titleShown, kwtest::SCREEN_WAIT_MS, &title)) << "no title screen";
    keep(title, "frontend-2-title.png");
    EXPECT_GT(title.difference(credit, 0, 0, 800, 200), 10.0) << "no tiled title screen";
    EXPECT_GT(whitePixels(title, 180, 220, 620, 260), 1000) << "no large title";

    Screenshot packs;
    ASSERT_TRUE(game.holdKeyUntil(
        "Return", [](const Screenshot& s) { return !kwtest::titleShown(s); }, kwtest::SCREEN_WAIT_MS, &packs))
        << "Return did not leave the title screen";
    keep(packs, "frontend-3-texture-pack.png");
    EXPECT_FALSE(exists(game.dir() + "/texmapselection.settings"));
    EXPECT_GT(packs.difference(title, 0, 0, 800, 480), 5.0);

    Screenshot main = packs;
    clickTo(game, COLUMN_X, ROW_Y[0], main, "Classic");
    ASSERT_TRUE(game.waitForFile("texmapselection.settings"));
    EXPECT_EQ(fileBytes(game.dir() + "/texmapselection.settings"), (Bytes{0, 0, 0, 0}));
    keep(main, "frontend-4-main.png");
    // "Serv" on the server button runs about 43 pixels from x 480.
    EXPECT_GT(rightmostWhite(main, 470, 120, 560, 134), 515);

    Screenshot screen = main;
    clickTo(game, COLUMN_X, ROW_Y[2], screen, "Settings");
    // The mark " (X)" moves from the fifth view distance to the third, "animals x" loses its mark.
    clickTo(game, COLUMN_X, ROW_Y[2], screen, kwtest::Region{250, 228, 550, 304}, "Normal");
    clickTo(game, RIGHT_X, ROW_Y[2], screen, kwtest::Region{640, 228, 790, 304}, "animals");
    keep(screen, "frontend-5-settings.png");
    // The settings are stored whole: the pack's choice wrote the defaults of the others.
    EXPECT_EQ(fileBytes(game.dir() + "/general.settings"), (Bytes{4, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(fileBytes(game.dir() + "/toggles.settings"), (Bytes{0, 0, 0}));
    clickTo(game, RIGHT_X, BACK_Y, screen, "Back");
    ASSERT_TRUE(game.waitForFileBytes("general.settings", Bytes{2, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(fileBytes(game.dir() + "/general.settings"), (Bytes{2, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(fileBytes(game.dir() + "/toggles.settings"), (Bytes{0, 1, 0}));

    clickTo(game, 360, ROW_Y[0], screen, "New World");
    keep(screen, "frontend-6-terrain.png");
    clickTo(game, COLUMN_X, ROW_Y[0], screen, "Terrain");  // noise
    const Screenshot memory = screen;
    keep(memory, "frontend-7-memory.png");

    // Performance: the loading text stays up while the world is generated.
    Screenshot generating;
    EXPECT_TRUE(game.clickUntil(COLUMN_X, ROW_Y[1], generatingShown, kwtest::SCREEN_WAIT_MS, &generating))
        << "no \"Generating new world\" frame";
    keep(generating, "frontend-8-generating.png");

    EXPECT_TRUE(game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS)) << "the world never showed";
    const Screenshot world = game.waitForSteadyScreen();
    keep(world, "frontend-9-world.png");
    EXPECT_GT(world.difference(memory, 0, 0, 800, 480), 10.0) << "the world did not appear";

    Screenshot inGame;
    EXPECT_TRUE(game.holdKeyUntil(
        "o", [](const Screenshot& s) { return !kwtest::hudStatsShown(s); }, kwtest::SCREEN_WAIT_MS, &inGame))
        << "o did not leave the world";
    keep(inGame, "frontend-10-in-game-menu.png");
    // Play's menu offers Load World where the first start's main screen had none.
    EXPECT_GT(inGame.difference(main, 250, 170, 550, 210), 10.0) << "no Load World button";
    EXPECT_LT(inGame.difference(main, 600, 300, 800, 420), 1.0) << "not the main screen";

    EXPECT_EQ(game.clickUntilExit(COLUMN_X, ROW_Y[3]), 0) << game.output();  // Quit
}

TEST(FrontEndProcess, MissingHighDefinitionPackIsFatalAndNotStored) {
    GameDriver game;
    ASSERT_EQ(unlink((game.dir() + "/data/texmapHidef.png").c_str()), 0);
    ASSERT_TRUE(game.start()) << game.output();
    ASSERT_TRUE(game.passTitle());
    EXPECT_EQ(game.clickUntilExit(COLUMN_X, ROW_Y[2]), 1);  // High Definition
    EXPECT_NE(game.output().find("Error: Unable to load texture: data/texmapHidef.png!\n"), std::string::npos)
        << game.output();
    EXPECT_FALSE(exists(game.dir() + "/texmapselection.settings"));
}

struct LowWindow {
    int height;
    int settingsY;  // centre of the Settings button
    bool fifthDistance;
};

TEST(FrontEndProcess, LowWindowsShowSvAndFourDistances) {
    const LowWindow cases[] = {{320, 178, true}, {300, 167, false}};
    for (const LowWindow& c : cases) {
        GameDriver game;
        // Only the pack: the texture pack screen is skipped, the other settings are the game's own.
        std::ofstream(game.dir() + "/texmapselection.settings", std::ios::binary).write("\0\0\0\0", 4);
        ASSERT_TRUE(game.start("scrW 400 scrH " + std::to_string(c.height))) << game.output();
        ASSERT_TRUE(game.passTitle());
        const Screenshot main = game.screenshot();
        keep(main, "frontend-low-" + std::to_string(c.height) + "-main.png");
        if (c.height == 320) {
            // "SV" from x 256 ends before 278; "Serv" would run to about 299.
            const int right = rightmostWhite(main, 246, 80, 330, 94);
            EXPECT_GT(right, 256);
            EXPECT_LT(right, 280);
        }
        Screenshot settings = main;
        clickTo(game, 200, c.settingsY, settings, "Settings");
        keep(settings, "frontend-low-" + std::to_string(c.height) + "-settings.png");
        // Below the fourth view distance button, left of the right-hand column.
        const int text = whitePixels(settings, 100, 240, 290, c.height);
        if (c.fifthDistance)
            EXPECT_GT(text, 20) << c.height;
        else
            EXPECT_EQ(text, 0) << c.height;
        EXPECT_EQ(game.stop(), 0);
    }
}

}  // namespace
