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

#include "World/AnimalFiles.h"
#include "window/GameDriver.h"

namespace {

using kwtest::GameDriver;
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

void lookStraightDown(GameDriver& game) {
    game.pointAt(400, 240);
    for (int i = 0; i < 40; ++i) {
        game.send("mousemove_relative -- 0 40");
        game.sleepMs(30);
    }
    game.sleepMs(400);
}

// From the title screen through a first start's texture pack to the main menu.
void toMainMenu(GameDriver& game) {
    game.sleepMs(2500);
    game.tap("Return");
    game.sleepMs(600);
    game.click(COLUMN_X, ROW_Y[0]);  // Classic
}

// Load World, the selected slot, Performance.
void loadSelectedWorld(GameDriver& game) {
    game.click(COLUMN_X, ROW_Y[1]);
    game.click(COLUMN_X, WORLDS_LOAD_Y);
    game.click(COLUMN_X, ROW_Y[1]);
    game.sleepMs(3000);
}

TEST(PlaythroughProcess, PlaySaveLoadDeleteAndQuitWithoutSanitizerReports) {
    GameDriver game;
    ASSERT_TRUE(game.start());
    toMainMenu(game);
    game.click(360, ROW_Y[0]);       // New World
    game.click(COLUMN_X, ROW_Y[0]);  // Terrain (noise)
    game.click(COLUMN_X, ROW_Y[1]);  // Performance
    game.sleepMs(3500);

    game.send("keydown w");
    game.sleepMs(1000);
    game.send("keyup w");
    lookStraightDown(game);
    game.pressButton(1);  // dig
    game.sleepMs(500);
    game.pressButton(3);  // place
    game.tap("Return");   // the picker: take the cube of column 2, row 1
    game.sleepMs(400);
    game.click(160 + 2 * 60 + 30, 60 + 30);
    kwtest::keepScreenshot(game.screenshot(), "playthrough-1-played.png");

    game.tap("o");  // leaving writes the changed world into the first free slot
    game.sleepMs(800);
    EXPECT_TRUE(exists(game.dir() + "/World1.dump"));
    EXPECT_TRUE(exists(game.dir() + "/World1.dump.spawnpos"));
    loadSelectedWorld(game);
    kwtest::keepScreenshot(game.screenshot(), "playthrough-2-loaded.png");
    EXPECT_TRUE(game.running());

    game.tap("o");
    game.sleepMs(800);
    game.click(COLUMN_X, ROW_Y[1]);         // Load World
    game.click(COLUMN_X, WORLDS_DELETE_Y);  // Delete: the last world goes, back to the main screen
    kwtest::keepScreenshot(game.screenshot(), "playthrough-3-deleted.png");
    EXPECT_FALSE(exists(game.dir() + "/World1.dump"));
    EXPECT_FALSE(exists(game.dir() + "/World1.dump.spawnpos"));
    game.click(COLUMN_X, ROW_Y[3]);  // Quit
    EXPECT_EQ(game.waitForExit(15000), 0);
    EXPECT_EQ(game.sanitizerReports(), "");
}

struct HostileWorld {
    const char* name;
    Bytes grid, edescr, entities, spawnpos, adescr, animals;
};

Bytes animalRecords(const std::vector<kw::Animal>& list) { return kw::encodeAnimals(list); }

kw::Animal animalAt(float x, float y, float z, int32_t kind) {
    kw::Animal a(1, 1, 1, 0);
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
        ASSERT_TRUE(game.start());
        toMainMenu(game);
        loadSelectedWorld(game);
        ASSERT_TRUE(game.running());
        game.send("keydown w");
        game.sleepMs(500);
        game.send("keyup w");
        kwtest::keepScreenshot(game.screenshot(), "hostile-" + std::to_string(i) + ".png");
        game.tap("Escape");
        EXPECT_EQ(game.waitForExit(15000), 0);
        EXPECT_EQ(game.sanitizerReports(), "");
    }
}

}  // namespace
