// The real game killed with SIGKILL while a player builds alone: started
// again, the world it loads from its slot holds every edit the player saw
// more than a second before the kill. Judged from outside, on the slot's
// files: the journal the killed game left, the grid saved before the edits,
// and the grid the game writes after loading the world again.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "World/EditJournal.h"
#include "World/Terrain.h"
#include "window/GameDriver.h"
#include "window/MenuSteps.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;

// Button centres at 800 x 480: the menu column and its rows, New World cut
// short beside its server button, and the worlds screen's Load.
constexpr int COLUMN_X = 400;
constexpr int ROW_Y[] = {114, 190, 266, 342, 418};
constexpr int NEW_WORLD_X = 360;
constexpr int WORLDS_LOAD_Y = 230;
// Where a put shows: the held item swings in the bottom right corner.
constexpr kwtest::Region HELD_ITEM{600, 300, 800, 480};

using kwtest::clickTo;
using kwtest::waitForWorld;

void loadSlot(GameDriver& game, Screenshot& screen) {
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[1], screen, "Load World"));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, WORLDS_LOAD_Y, screen, "Load"));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[1], screen, "Performance"));
    ASSERT_NO_FATAL_FAILURE(waitForWorld(game));
}

void leaveWorld(GameDriver& game, Screenshot& screen) {
    ASSERT_TRUE(game.holdKeyUntil(
        "o", [](const Screenshot& s) { return !kwtest::hudStatsShown(s); }, kwtest::SCREEN_WAIT_MS, &screen))
        << "o did not leave the world";
}

Screenshot lookStraightDown(GameDriver& game) {
    game.pointAt(400, 240);
    for (int i = 0; i < 40; ++i) {
        game.send("mousemove_relative -- 0 40");
        game.sleepMs(30);
    }
    return game.waitForSteadyScreen();
}

std::unique_ptr<kw::Terrain> savedGrid(const std::string& path) {
    auto grid = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0);  // 4 MiB: not on the stack
    grid->loadBlocks(path);
    return grid;
}

using Cell = std::tuple<int, int, int>;

}  // namespace

TEST(GameKillProcess, EveryEditSeenASecondBeforeAKillIsInTheReloadedWorld) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start()) << game.output();
    ASSERT_TRUE(game.passTitle()) << "no title screen, or Return did not leave it";
    Screenshot screen = game.screenshot();

    // A flat world, changed once and left: its first save gives it slot 1.
    ASSERT_NO_FATAL_FAILURE(clickTo(game, NEW_WORLD_X, ROW_Y[0], screen, "New World"));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[2], screen, "Flat"));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[1], screen, "Performance"));
    ASSERT_NO_FATAL_FAILURE(waitForWorld(game));
    Screenshot down = lookStraightDown(game);
    ASSERT_TRUE(down.valid()) << "the view did not settle looking down";
    ASSERT_TRUE(game.holdButtonUntil(3, kwtest::changedFrom(down, HELD_ITEM, 3.0))) << "the first put did not show";
    ASSERT_TRUE(game.waitForSteadyScreen().valid());
    ASSERT_NO_FATAL_FAILURE(leaveWorld(game, screen));
    ASSERT_TRUE(game.waitForFile("World1.dump"));
    ASSERT_TRUE(game.waitForFile("World1.dump.journal"));
    const std::string grid = game.dir() + "/World1.dump";
    const std::string journal = grid + ".journal";
    const std::unique_ptr<kw::Terrain> before = savedGrid(grid);

    // Back in it, five edits on the spot, each seen on the screen: puts
    // under the feet lift the player a cell, a dig drops them one. They
    // leave a tower of three new cells.
    ASSERT_NO_FATAL_FAILURE(loadSlot(game, screen));
    down = lookStraightDown(game);
    ASSERT_TRUE(down.valid()) << "the view did not settle looking down";
    const int buttons[] = {3, 3, 1, 3, 3};
    for (int button : buttons) {
        const kwtest::Region shows = button == 3 ? HELD_ITEM : down.centre(60);
        ASSERT_TRUE(game.holdButtonUntil(button, kwtest::changedFrom(down, shows, 3.0)))
            << (button == 3 ? "a put" : "a dig") << " did not show";
        down = game.waitForSteadyScreen();
        ASSERT_TRUE(down.valid());
    }
    kwtest::keepScreenshot(down, "game-kill-1-built.png");
    game.sleepMs(1200);
    ASSERT_TRUE(game.killNow()) << "the game outlived SIGKILL";

    // The journal the killed game left: after the first save's mark, a
    // record for every edit seen.
    const kw::JournalContents left = kw::readJournalFile(journal);
    ASSERT_TRUE(left.header);
    EXPECT_EQ(left.damaged, 0u);
    std::vector<kw::JournalRecord> edits;
    for (size_t i = kw::replayStart(left.records); i < left.records.size(); ++i)
        if (left.records[i].kind == kw::JournalKind::Cell) edits.push_back(left.records[i]);
    ASSERT_GE(edits.size(), std::size(buttons)) << "fewer records than edits seen";
    // Each cell's first "before" is the saved grid's, its last "after" what
    // the world must hold.
    std::map<Cell, uint8_t> expected;
    for (const kw::JournalRecord& r : edits) {
        const Cell c{r.x, r.y, r.z};
        if (!expected.count(c)) {
            EXPECT_EQ(before->getBlock(r.x, r.y, r.z), r.before) << int(r.x) << "," << int(r.y) << "," << int(r.z);
        }
        expected[c] = r.after;
    }
    int differing = 0;
    for (const auto& [c, value] : expected)
        differing += before->getBlock(std::get<0>(c), std::get<1>(c), std::get<2>(c)) != value ? 1 : 0;
    EXPECT_EQ(expected.size(), 3u) << "the tower's cells";
    EXPECT_EQ(differing, 3) << "the tower is not in the saved grid";

    // Started again, the slot loads with the journal replayed; leaving
    // writes the world, which then holds every edit.
    ASSERT_TRUE(game.start()) << game.output();
    ASSERT_TRUE(game.passTitle());
    screen = game.screenshot();
    ASSERT_NO_FATAL_FAILURE(loadSlot(game, screen));
    kwtest::keepScreenshot(game.screenshot(), "game-kill-2-reloaded.png");
    ASSERT_NO_FATAL_FAILURE(leaveWorld(game, screen));
    const std::unique_ptr<kw::Terrain> after = savedGrid(grid);
    for (const auto& [c, value] : expected)
        EXPECT_EQ(after->getBlock(std::get<0>(c), std::get<1>(c), std::get<2>(c)), value)
            << "cell " << std::get<0>(c) << "," << std::get<1>(c) << "," << std::get<2>(c);
    const kw::JournalContents resaved = kw::readJournalFile(journal);
    ASSERT_FALSE(resaved.records.empty());
    EXPECT_EQ(resaved.records.back().kind, kw::JournalKind::Save) << "the world saved after the replay";
    EXPECT_EQ(game.clickUntilExit(COLUMN_X, ROW_Y[3]), 0);  // Quit
    EXPECT_EQ(game.sanitizerReports(), "");
}
