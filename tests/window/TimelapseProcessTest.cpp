// The time-lapse of a built world, recorded by the real game
// (kwaderholm --timelapse) and watched in it. A scripted play builds a small
// house on the flat generator's ground; its recording's first frame must
// show the plain ground and its last the house, each compared with the
// recording of a world that holds just that state and the same journal
// cells and times (so the camera and the line at the top are the same) but
// whose changes change nothing. Watched in the game, the world's files stay
// exactly as they were.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "World/EditJournal.h"
#include "World/Items.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"
#include "World/WorldSlots.h"
#include "window/GameDriver.h"
#include "window/WindowEnv.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;
using Bytes = std::vector<unsigned char>;

const char* const SIDE_FILES[] = {"", ".edescr", ".entities", ".spawnpos", ".journal"};

// In the game's directory for as long as it lives.
class InDir {
public:
    explicit InDir(const std::string& dir) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDir() { std::filesystem::current_path(previous); }
    InDir(const InDir&) = delete;
    InDir& operator=(const InDir&) = delete;

private:
    std::filesystem::path previous;
};

// Slot 1: a flat world, a stone far off (so that it is saved and journaled
// from then on), then a 4 x 4 house of three courses with a roof, a block
// every 300 ms of the journal's clock, saved.
void buildHouse() {
    uint64_t clock = 1767225600000;  // 2026-01-01 00:00 UTC
    kw::WorldOptions o(false, false);
    o.journal = true;
    o.actor = "Ada";
    o.wallClockMs = [&clock] { return clock; };
    kw::WorldSimulation w(kw::TERRAIN_FLAT, 1, 1, o, 0, nullptr);
    kw::PlayerBody body;
    body.position = kw::Vec3(128.5f, 4.5f, 100.5f);
    auto put = [&](int x, int y, int z, uint8_t item) {
        clock += 300;
        w.put(body, kw::BlockPos(x, y - 1, z), kw::FACE_TOP, item, 10);
    };
    put(20, 2, 20, 4);
    ASSERT_EQ(w.save(body.position, 10), kw::SaveOutcome::Saved);
    for (int y = 2; y <= 4; ++y)
        for (int x = 126; x <= 129; ++x)
            for (int z = 126; z <= 129; ++z)
                if (x == 126 || x == 129 || z == 126 || z == 129) put(x, y, z, 5);
    for (int x = 126; x <= 129; ++x)
        for (int z = 126; z <= 129; ++z) put(x, 5, z, 7);
    ASSERT_EQ(w.save(body.position, 10), kw::SaveOutcome::Saved);
}

// The journal of slot 1 with each change made to leave its cell as its
// before (start) or its after (!start) was.
void copyWithChangesThatChangeNothing(int slot, bool start) {
    const std::string from = kw::worldFileName(1), to = kw::worldFileName(slot);
    for (const char* side : SIDE_FILES) {
        const Bytes b = kw::readWholeFile((from + side).c_str(), 8u << 20);
        if (!b.empty()) {
            ASSERT_TRUE(kw::writeFile((to + side).c_str(), b.data(), b.size()));
        }
    }
    kw::JournalContents c = kw::readJournalFile(from + ".journal");
    for (kw::JournalRecord& r : c.records) {
        if (start) {
            r.after = r.before;
            r.entitiesAfter = r.entitiesBefore;
        } else {
            r.before = r.after;
            r.entitiesBefore = r.entitiesAfter;
        }
    }
    kw::JournalWriter writer(to + ".journal");
    ASSERT_TRUE(writer.rewrite(c.records));
    if (!start) return;
    // The grid at the journal's start: the flat ground and the far stone, built here anew.
    auto t = std::make_unique<kw::Terrain>(kw::TERRAIN_FLAT, 1);
    t->setBlock(20, 2, 20, 5);
    ASSERT_TRUE(t->saveBlocks(to));
}

struct Frame {
    int width = 0, height = 0;
    Bytes rgb;
};

Frame readFrame(const std::string& path) {
    Frame f;
    int comp = 0;
    unsigned char* p = stbi_load(path.c_str(), &f.width, &f.height, &comp, 3);
    if (!p) return f;
    f.rgb.assign(p, p + size_t(f.width) * f.height * 3);
    stbi_image_free(p);
    return f;
}

// Mean absolute difference per channel, 0..255.
double difference(const Frame& a, const Frame& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 255.0;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / a.rgb.size();
}

// Records slot's time-lapse into dir: four frames at 320 x 240.
std::string record(const GameDriver& game, int slot, const std::string& dir, int* status) {
    std::string out;
    // The game grabs the pointer at start-up and waits until it has it.
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    *status = kwtest::runCommand("cd " + game.dir() + " && " KW_GAME_EXE " --timelapse " + std::to_string(slot) +
                                     " --out " + dir + " --seconds 1 --fps 4 scrW 320 scrH 240 2>&1",
                                 out);
    return out;
}

std::map<std::string, Bytes> slotFiles(const std::string& dir) {
    std::map<std::string, Bytes> files;
    for (const char* side : SIDE_FILES) {
        const std::string name = dir + "/World1.dump" + side;
        files[name] = kw::readWholeFile(name.c_str(), 8u << 20);
    }
    return files;
}

}  // namespace

TEST(TimelapseProcess, TheRecordingGoesFromThePlainGroundToTheHouse) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    {
        InDir in(game.dir());
        ASSERT_NO_FATAL_FAILURE(buildHouse());
        ASSERT_NO_FATAL_FAILURE(copyWithChangesThatChangeNothing(2, false));
        ASSERT_NO_FATAL_FAILURE(copyWithChangesThatChangeNothing(3, true));
    }
    const std::map<std::string, Bytes> before = slotFiles(game.dir());
    int status = -1;
    const std::string out = record(game, 1, "house", &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Frame 4 of 4"), std::string::npos) << out;
    EXPECT_NE(out.find("ffmpeg -framerate 4 -i 'house/frame%06d.png'"), std::string::npos) << out;
    EXPECT_EQ(slotFiles(game.dir()), before) << "the recording wrote the world";
    const std::string built = record(game, 2, "built", &status);
    ASSERT_EQ(status, 0) << built;
    const std::string ground = record(game, 3, "ground", &status);
    ASSERT_EQ(status, 0) << ground;

    const Frame first = readFrame(game.dir() + "/house/frame000001.png");
    const Frame last = readFrame(game.dir() + "/house/frame000004.png");
    ASSERT_EQ(first.width, 320);
    ASSERT_EQ(first.height, 240);
    EXPECT_FALSE(kw::fileExists((game.dir() + "/house/frame000005.png").c_str()));
    // The house fills much of the view: the ends differ by far.
    EXPECT_GT(difference(first, last), 8.0);
    EXPECT_LT(difference(first, readFrame(game.dir() + "/ground/frame000001.png")), 0.5);
    EXPECT_LT(difference(last, readFrame(game.dir() + "/built/frame000004.png")), 0.5);
}

TEST(TimelapseProcess, RecordingASlotWithoutChangesOrWithoutOutSaysWhyAndEnds) {
    GameDriver game;
    int status = -1;
    const std::string none = record(game, 5, "none", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(none.find("No time-lapse: World5.dump has no journaled change"), std::string::npos) << none;
    std::string out;
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    EXPECT_EQ(kwtest::runCommand("cd " + game.dir() + " && " KW_GAME_EXE " --timelapse 1 2>&1", out), 2);
    EXPECT_NE(out.find("--timelapse needs --out DIR"), std::string::npos) << out;
}

// Load World, the slot's Time-lapse, the keys of the time-lapse, Escape.
TEST(TimelapseProcess, WatchedInTheGameTheWorldsFilesStayAsTheyWere) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    {
        InDir in(game.dir());
        ASSERT_NO_FATAL_FAILURE(buildHouse());
    }
    const std::map<std::string, Bytes> before = slotFiles(game.dir());
    ASSERT_TRUE(game.start()) << game.output();
    ASSERT_TRUE(game.passTitle());
    Screenshot screen = game.screenshot();
    // Button centres at 800 x 480: Load World on the main screen, Time-lapse beside Load.
    ASSERT_TRUE(
        game.clickUntil(400, 190, kwtest::changedFrom(screen, screen.whole(), 2.0), kwtest::SCREEN_WAIT_MS, &screen))
        << "Load World led nowhere";
    ASSERT_TRUE(
        game.clickUntil(680, 230, kwtest::changedFrom(screen, screen.whole(), 2.0), kwtest::WORLD_WAIT_MS, &screen))
        << "Time-lapse led nowhere";
    const Screenshot started = game.waitForSteadyScreen();
    ASSERT_TRUE(started.valid());
    for (const char* key : {"plus", "plus", "c", "space", "space", "minus"}) {
        game.send(std::string("key ") + key);
        game.sleepMs(200);
    }
    // Circling, the view moves.
    ASSERT_TRUE(game.waitForScreen(kwtest::changedFrom(started, started.whole(), 1.0), kwtest::SCREEN_WAIT_MS));
    ASSERT_TRUE(game.holdKeyUntil("Escape", kwtest::changedFrom(started, started.whole(), 10.0)))
        << "Escape did not leave the time-lapse";
    EXPECT_EQ(game.stop(), 0);
    EXPECT_EQ(slotFiles(game.dir()), before) << "the time-lapse wrote the world";
    EXPECT_EQ(game.sanitizerReports(), "");
}
