// Whole playthroughs of the real game as a player has them, judged on the
// files left behind, the exit status and the game's standard error: built
// with -DKW_SANITIZE=ON, any AddressSanitizer or UndefinedBehaviorSanitizer
// report fails them. Also worlds whose files are hostile: the game must
// load them and play on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "World/AnimalFiles.h"
#include "window/GameDriver.h"
#include "window/MenuSteps.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;
using Bytes = std::vector<unsigned char>;

// Button centres at 800 x 480: the menu column, and the worlds screen's column.
constexpr int COLUMN_X = 400;
constexpr int ROW_Y[] = {114, 190, 266, 342, 418};
constexpr int WORLDS_LOAD_Y = 230;
constexpr int WORLDS_DELETE_Y = 306;

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes le32(std::initializer_list<int32_t> values) {
    Bytes out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

using kwtest::clickTo;
using kwtest::waitForWorld;

Screenshot lookStraightDown(GameDriver& game) {
    game.pointAt(400, 240);
    for (int i = 0; i < 40; ++i) {
        game.send("mousemove_relative -- 0 40");
        game.sleepMs(30);
    }
    return game.waitForSteadyScreen();
}

// From the title screen to the main menu (the settings files skip the
// texture pack screen).
Screenshot toMainMenu(GameDriver& game) {
    EXPECT_TRUE(game.passTitle()) << "no title screen, or Return did not leave it";
    return game.screenshot();
}

// Load World, the selected slot, Performance, and the world drawn.
void loadSelectedWorld(GameDriver& game, Screenshot& screen) {
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[1], screen, "Load World"));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, WORLDS_LOAD_Y, screen, "Load"));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[1], screen, "Performance"));
    ASSERT_NO_FATAL_FAILURE(waitForWorld(game));
}

// Leaving with o saves the world before the menu is drawn.
void leaveWorld(GameDriver& game, Screenshot& screen) {
    ASSERT_TRUE(game.holdKeyUntil(
        "o", [](const Screenshot& s) { return !kwtest::hudStatsShown(s); }, kwtest::SCREEN_WAIT_MS, &screen))
        << "o did not leave the world";
}

// A flat world, so that the dig under the feet always takes a block.
TEST(PlaythroughProcess, PlaySaveLoadDeleteAndQuitWithoutSanitizerReports) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start()) << game.output();
    Screenshot screen = toMainMenu(game);
    ASSERT_NO_FATAL_FAILURE(clickTo(game, 360, ROW_Y[0], screen, "New World"));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[2], screen, "Flat"));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[1], screen, "Performance"));
    ASSERT_NO_FATAL_FAILURE(waitForWorld(game));

    game.send("keydown w");
    game.sleepMs(1000);
    game.send("keyup w");
    const Screenshot down = lookStraightDown(game);
    ASSERT_TRUE(down.valid()) << "the view did not settle looking down";
    // The dig's burst cloud rises under the crosshair; the put swings the
    // held item in the bottom right corner.
    EXPECT_TRUE(game.holdButtonUntil(1, kwtest::changedFrom(down, down.centre(60), 3.0))) << "the dig did not show";
    const Screenshot dug = game.waitForSteadyScreen();
    ASSERT_TRUE(dug.valid());
    EXPECT_TRUE(game.holdButtonUntil(3, kwtest::changedFrom(dug, kwtest::Region{600, 300, 800, 480}, 3.0)))
        << "the put did not show";
    const Screenshot put = game.waitForSteadyScreen();
    ASSERT_TRUE(put.valid());
    // The picker: take the cube of column 2, row 1.
    Screenshot picker;
    ASSERT_TRUE(
        game.holdKeyUntil("Return", kwtest::changedFrom(put, put.centre(150), 5.0), kwtest::SCREEN_WAIT_MS, &picker))
        << "Return opened no picker";
    EXPECT_TRUE(game.clickUntil(160 + 2 * 60 + 30, 60 + 30, kwtest::changedFrom(picker, picker.centre(150), 5.0)))
        << "the picker did not close";
    kwtest::keepScreenshot(game.waitForSteadyScreen(), "playthrough-1-played.png");

    // Leaving writes the changed world into the first free slot.
    ASSERT_NO_FATAL_FAILURE(leaveWorld(game, screen));
    EXPECT_TRUE(game.waitForFile("World1.dump"));
    EXPECT_TRUE(exists(game.dir() + "/World1.dump.spawnpos"));
    ASSERT_NO_FATAL_FAILURE(loadSelectedWorld(game, screen));
    kwtest::keepScreenshot(game.screenshot(), "playthrough-2-loaded.png");
    EXPECT_TRUE(game.running());

    ASSERT_NO_FATAL_FAILURE(leaveWorld(game, screen));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[1], screen, "Load World"));
    // Delete asks first; Keep leaves the world, Delete takes the last one
    // and goes back to the main screen.
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, WORLDS_DELETE_Y, screen, "Delete"));
    kwtest::keepScreenshot(screen, "playthrough-3-asked.png");
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[2], screen, "Keep"));
    EXPECT_TRUE(exists(game.dir() + "/World1.dump"));
    EXPECT_TRUE(exists(game.dir() + "/World1.dump.spawnpos"));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, WORLDS_DELETE_Y, screen, "Delete"));
    ASSERT_NO_FATAL_FAILURE(clickTo(game, COLUMN_X, ROW_Y[1], screen, "Delete, answered"));
    kwtest::keepScreenshot(screen, "playthrough-4-deleted.png");
    EXPECT_FALSE(exists(game.dir() + "/World1.dump"));
    EXPECT_FALSE(exists(game.dir() + "/World1.dump.spawnpos"));
    EXPECT_EQ(game.clickUntilExit(COLUMN_X, ROW_Y[3]), 0);  // Quit
    EXPECT_EQ(game.sanitizerReports(), "");
}

struct HostileWorld {
    const char* name;
    Bytes grid, edescr, entities, spawnpos, adescr, animals;
};

Bytes animalRecords(const std::vector<kw::Animal>& list) { return kw::encodeAnimals(list); }

kw::Animal animalAt(float x, float y, float z, int32_t kind) {
    kw::GameRandom random(1);
    kw::Animal a(1, 1, 1, 0, random);
    a.pos = kw::Vec3(x, y, z);
    a.kind = kind;
    return a;
}

std::vector<HostileWorld> hostileWorlds() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Bytes garbage(1000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 37 + 11);
    return {
        {"empty files", {}, {}, {}, {}, {}, {}},
        {"short grid, huge counts", Bytes(1000, 3), le32({0x7fffffff}), Bytes(7, 1), Bytes(5, 0xff), le32({0x7fffffff}),
         Bytes(75, 0)},
        {"negative counts", Bytes(4096, 2), le32({-5}), le32({1, 2, 3, 4, 5}), le32({-1, -1, -1}), le32({-100}),
         animalRecords({animalAt(128, 30, 128, 0)})},
        {"entities and spawn out of range",
         Bytes(300000, 1),
         le32({3}),
         le32({-1, 5, 5, 2, 0, 300, 5, 5, 2, 0, 5, 5, 5, 77, 9}),
         le32({2147483647, -2147483647, 1000000000}),
         {},
         {}},
        {"animals with NaN, infinity and unknown kinds",
         Bytes(262144, 4),
         {},
         {},
         le32({128, 40, 128}),
         le32({5}),
         animalRecords({animalAt(nan, 10, 10, 0), animalAt(10, inf, 10, 1), animalAt(10, 10, 10, 7),
                        animalAt(-3, 10, 10, 0), animalAt(200, 10, 200, 1)})},
        {"garbage everywhere", garbage, garbage, garbage, garbage, garbage, garbage},
    };
}

TEST(PlaythroughProcess, HostileWorldFilesLoadAndPlayOn) {
    const std::vector<HostileWorld> worlds = hostileWorlds();
    for (size_t i = 0; i < worlds.size(); ++i) {
        const HostileWorld& w = worlds[i];
        SCOPED_TRACE(w.name);
        GameDriver game;
        const std::string base = game.dir() + "/World1.dump";
        writeBytes(base, w.grid);
        writeBytes(base + ".edescr", w.edescr);
        writeBytes(base + ".entities", w.entities);
        writeBytes(base + ".spawnpos", w.spawnpos);
        writeBytes(base + ".adescr", w.adescr);
        writeBytes(base + ".animals", w.animals);
        // The animals stay on: their files are among the hostile ones.
        kwtest::GameSettings settings;
        settings.animals = true;
        ASSERT_TRUE(game.writeSettings(settings));
        ASSERT_TRUE(game.start()) << game.output();
        Screenshot screen = toMainMenu(game);
        ASSERT_NO_FATAL_FAILURE(loadSelectedWorld(game, screen));
        ASSERT_TRUE(game.running());
        game.send("keydown w");
        game.sleepMs(500);
        game.send("keyup w");
        kwtest::keepScreenshot(game.screenshot(), "hostile-" + std::to_string(i) + ".png");
        // Escape pauses; Up wraps from Resume to Quit game, and Enter quits.
        const Screenshot played = game.waitForSteadyScreen();
        EXPECT_TRUE(game.holdKeyUntil("Escape", kwtest::changedFrom(played, played.centre(150), 3.0)))
            << "Escape showed no pause";
        const Screenshot paused = game.waitForSteadyScreen();
        EXPECT_TRUE(game.holdKeyUntil("Up", kwtest::changedFrom(paused, paused.whole(), 0.05)))
            << "Up moved no highlight";
        EXPECT_EQ(game.holdKeyUntilExit("Return"), 0);
        EXPECT_EQ(game.sanitizerReports(), "");
    }
}

}  // namespace
