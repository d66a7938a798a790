// The pause screen of the real game, played alone: Escape in play opens it
// over the view, and while it shows the herd in front of the player stands
// still and the movement keys move nobody; Escape again and Resume go back
// to play; Leave world saves and goes to the main menu; Quit game saves and
// ends the game with status 0. Driven by Escape, Up, Down and Enter alone.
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

// The view below the HUD's stats lines, where the herd walks.
constexpr kwtest::Region VIEW{0, 100, 400, 300};
// The pause screen's buttons in the middle of the window.
constexpr kwtest::Region BUTTONS{110, 50, 290, 190};
// Two shots of a view where nothing moves differ by less than this over
// VIEW; a walking herd changes it by more.
constexpr double STILL = 0.05;

// A floor up to y = 9, the player standing on it facing +z, and a herd
// a few cells in front.
void writeHerdSlot(const std::string& dir) {
    kwtest::SlotGrid grid;
    grid.fill(0, 255, 0, 255, 9);
    const std::vector<kwtest::SlotAnimal> herd = {{126.5f, 11.0f, 136.5f, 0}, {128.5f, 11.0f, 136.5f, 1},
                                                  {130.5f, 11.0f, 136.5f, 0}, {126.5f, 11.0f, 138.5f, 1},
                                                  {128.5f, 11.0f, 138.5f, 0}, {130.5f, 11.0f, 138.5f, 1}};
    ASSERT_TRUE(kwtest::writeSlot(dir, grid, {128, 11, 128}, herd));
}

// The view changes by itself within a few seconds: the herd walks.
bool herdWalks(GameDriver& game) {
    const Screenshot before = game.screenshot();
    return before.valid() && game.waitForScreen(kwtest::changedFrom(before, VIEW, STILL * 4), 20000);
}

// The pause buttons have gone and play shows again.
bool resumed(GameDriver& game, const Screenshot& paused) {
    return game.waitForScreen(
        [&](const Screenshot& s) { return kwtest::hudStatsShown(s) && s.difference(paused, BUTTONS) > 3.0; },
        kwtest::SCREEN_WAIT_MS);
}

TEST(PauseProcess, TheWorldStandsStillUnderThePauseAndItsButtonsResumeLeaveAndQuit) {
    GameDriver game;
    kwtest::GameSettings settings;
    settings.animals = true;
    ASSERT_TRUE(game.writeSettings(settings));
    ASSERT_NO_FATAL_FAILURE(writeHerdSlot(game.dir()));
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    ASSERT_TRUE(kwtest::loadSlot(game)) << "the slot never loaded";
    ASSERT_TRUE(herdWalks(game)) << "the herd stood still in play";

    // Paused: the herd stands, and w held moves nobody.
    std::optional<Screenshot> paused = kwtest::openPause(game);
    ASSERT_TRUE(paused) << "Escape showed no pause";
    kwtest::keepScreenshot(*paused, "pause-1-open.png");
    kwtest::holdKeys(game, {"w"}, 1000);
    game.sleepMs(2000);
    const Screenshot later = game.screenshot();
    EXPECT_LT(later.difference(*paused, VIEW), STILL) << "the world went on under the pause";

    // Escape again resumes, and the herd walks on.
    ASSERT_TRUE(game.holdKeyUntil("Escape", [&](const Screenshot& s) { return s.difference(*paused, BUTTONS) > 3.0; }))
        << "Escape did not resume";
    ASSERT_TRUE(resumed(game, *paused));
    EXPECT_TRUE(herdWalks(game)) << "the herd stood still after the pause";

    // Enter on Resume, highlighted when the pause opens.
    paused = kwtest::openPause(game);
    ASSERT_TRUE(paused);
    ASSERT_TRUE(game.holdKeyUntil("Return", [&](const Screenshot& s) { return s.difference(*paused, BUTTONS) > 3.0; }))
        << "Enter did not press Resume";
    ASSERT_TRUE(resumed(game, *paused));

    // Leave world: the main menu, the world saved where the player stood all along.
    const std::optional<Cell> left = kwtest::leaveByPause(game);
    ASSERT_TRUE(left) << "Leave world left no spawn cell";
    EXPECT_EQ(*left, (Cell{128, 11, 128})) << "the player moved";
    kwtest::keepScreenshot(game.screenshot(), "pause-2-left.png");
    EXPECT_TRUE(game.running());

    // Quit game, two buttons down, after a walk: saved where the walk ended.
    ASSERT_TRUE(kwtest::loadSlot(game));
    kwtest::holdKeys(game, {"w"}, 600);
    paused = kwtest::openPause(game);
    ASSERT_TRUE(paused);
    Screenshot leaveHighlighted;
    ASSERT_TRUE(game.holdKeyUntil("Down", kwtest::changedFrom(*paused, paused->whole(), 0.05), kwtest::SCREEN_WAIT_MS,
                                  &leaveHighlighted));
    ASSERT_TRUE(game.holdKeyUntil("Down", kwtest::changedFrom(leaveHighlighted, leaveHighlighted.whole(), 0.05)));
    kwtest::keepScreenshot(game.screenshot(), "pause-3-quit-highlighted.png");
    EXPECT_EQ(game.holdKeyUntilExit("Return"), 0);
    const std::optional<Cell> quit = kwtest::savedSpawn(game.dir());
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->x, 128);
    EXPECT_EQ(quit->y, 11);
    EXPECT_GT(quit->z, 128) << "Quit game did not save the walk";
    EXPECT_EQ(game.sanitizerReports(), "");
}

}  // namespace
