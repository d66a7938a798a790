// The frame benchmark at reduced length, so that it cannot rot: it starts
// through the game's own start-up, runs all three scenes, ends with status 0
// and prints a row for each. No timing is judged; only that turning face
// culling off sends more vertices at the standing viewpoint, and turning the
// visibility walk off never fewer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "window/WindowEnv.h"

// Built without the benchmarks there is nothing to run.
#ifdef KW_FRAMES_EXE

namespace {

// The words of the first output line that starts with `name` and a space.
std::vector<std::string> rowOf(const std::string& out, const std::string& name) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(name + " ", 0) != 0) continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        std::string w;
        while (words >> w) row.push_back(w);
        return row;
    }
    return {};
}

// Columns: scene, frames, fps, median, p90, worst, vertices, draws, first frame,
// walk, occluders, processor time per frame, peak resident memory.
constexpr size_t ROW_WORDS = 13;
constexpr size_t VERTICES = 6;
constexpr size_t WALK = 9;
constexpr size_t CPU = 11;
constexpr size_t PEAK = 12;

int runFrames(const std::string& args, std::string& out) {
    // The benchmark grabs the mouse at start-up and waits until it has it.
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    return kwtest::runCommand(
        std::string("timeout -k 10 300 ") + KW_FRAMES_EXE + " --quick --game-dir " + KW_GAME_DIR + " " + args + " 2>&1",
        out);
}

// One test for both runs: each takes a quarter of a minute on the software renderer.
TEST(FrameBenchProcessTest, QuickRunsPrintEveryRowAndCullingSendsFewerVertices) {
    std::string culled, whole;
    ASSERT_EQ(runFrames("", culled), 0) << culled;
    for (const char* name : {"standing", "flight", "dusk"}) {
        const std::vector<std::string> row = rowOf(culled, name);
        ASSERT_EQ(row.size(), ROW_WORDS) << name << "\n" << culled;
        EXPECT_GT(std::stol(row[1]), 0) << name << "\n" << culled;
        EXPECT_GT(std::stod(row[CPU]), 0.0) << name << "\n" << culled;
        // A window, GL and a world take some tens of megabytes at least.
        EXPECT_GT(std::stod(row[PEAK]), 10.0) << name << "\n" << culled;
    }
    EXPECT_NE(culled.find("standing: all built in reach"), std::string::npos) << culled;
    EXPECT_NE(culled.find(" frames filling, worst "), std::string::npos) << culled;
    EXPECT_NE(culled.find("face culling on"), std::string::npos) << culled;

    ASSERT_EQ(runFrames("--no-face-culling", whole), 0) << whole;
    EXPECT_NE(whole.find("face culling off"), std::string::npos) << whole;
    const std::vector<std::string> on = rowOf(culled, "standing"), off = rowOf(whole, "standing");
    ASSERT_EQ(off.size(), ROW_WORDS) << whole;
    EXPECT_GT(std::stod(on[VERTICES]), 0.0) << culled;
    EXPECT_GT(std::stod(off[VERTICES]), std::stod(on[VERTICES])) << culled << whole;
}

// Without the visibility walk every section in view is drawn: never fewer
// vertices, and no time for a walk. The near chunks' fog goes off with it
// here, which changes no vertex.
TEST(FrameBenchProcessTest, NoOcclusionDrawsEverySectionInView) {
    std::string walked, all;
    ASSERT_EQ(runFrames("--scene standing", walked), 0) << walked;
    ASSERT_EQ(runFrames("--scene standing --no-occlusion --no-fog-skip", all), 0) << all;
    EXPECT_NE(walked.find("occlusion on, fog skip on"), std::string::npos) << walked;
    EXPECT_NE(all.find("occlusion off, fog skip off"), std::string::npos) << all;
    const std::vector<std::string> on = rowOf(walked, "standing"), off = rowOf(all, "standing");
    ASSERT_EQ(on.size(), ROW_WORDS) << walked;
    ASSERT_EQ(off.size(), ROW_WORDS) << all;
    EXPECT_GE(std::stod(off[VERTICES]), std::stod(on[VERTICES])) << walked << all;
    EXPECT_GT(std::stod(on[WALK]), 0.0) << walked;
    EXPECT_EQ(std::stod(off[WALK]), 0.0) << all;
}

// One scene alone, with every frame written to a trace that lands where the
// caller asked although the benchmark changes directory.
TEST(FrameBenchProcessTest, OneSceneWithItsTrace) {
    const std::string trace = std::string(KW_ARTIFACT_DIR) + "/frames-flight-trace.txt";
    std::remove(trace.c_str());
    std::string out;
    ASSERT_EQ(runFrames("--scene flight --trace " + trace, out), 0) << out;
    EXPECT_EQ(rowOf(out, "standing").size(), 0u) << out;
    const std::vector<std::string> row = rowOf(out, "flight");
    ASSERT_EQ(row.size(), ROW_WORDS) << out;
    EXPECT_NE(out.find("flight: all built"), std::string::npos) << out;
    // The flight starts where the scene puts the player, not where the world began.
    EXPECT_NE(out.find("then z 40.5 ->"), std::string::npos) << out;
    std::ifstream lines(trace);
    std::string line;
    long frames = 0;
    while (std::getline(lines, line)) frames += line.rfind("flight ", 0) == 0;
    EXPECT_EQ(frames, std::stol(row[1])) << out;
}

// The floor runs in the same window before the scene: two rows of one
// quad a frame, and the scene's median over the floor's.
TEST(FrameBenchProcessTest, TheFloorIsMeasuredBeforeTheSceneAndTheRatioTaken) {
    std::string out;
    ASSERT_EQ(runFrames("--floor --scene standing", out), 0) << out;
    for (const char* name : {"floor", "floor-fog", "standing"}) {
        const std::vector<std::string> row = rowOf(out, name);
        ASSERT_EQ(row.size(), ROW_WORDS) << name << "\n" << out;
        EXPECT_GT(std::stol(row[1]), 0) << name << "\n" << out;
    }
    EXPECT_EQ(rowOf(out, "floor")[VERTICES], "4") << out;
    EXPECT_LT(out.find("floor "), out.find("standing ")) << out;
    EXPECT_NE(out.find("standing / floor: "), std::string::npos) << out;
    EXPECT_EQ(rowOf(out, "flight").size(), 0u) << out;
}

TEST(FrameBenchProcessTest, AnUnknownWordIsRefused) {
    std::string out;
    EXPECT_EQ(runFrames("--bogus", out), 2) << out;
    EXPECT_NE(out.find("unknown word --bogus"), std::string::npos) << out;
}

}  // namespace

#endif  // KW_FRAMES_EXE
