// The real executable, started in a scratch game directory: fatal start-up
// errors print their line and exit with status 1; a normal run prints the
// geometry path and ends with status 0 when asked to quit.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "window/WindowEnv.h"

namespace {

class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kwgameXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(std::system(("cp -r " KW_GAME_DIR "/data " + dir + "/").c_str()), 0);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    // Runs the game for at most `seconds`; SIGTERM becomes a quit event inside SDL. The game
    // grabs the mouse at start-up and waits until it has it, so this process lets go first.
    int runGame(int seconds, std::string& out, const std::string& args = "") {
        SDL_WM_GrabInput(SDL_GRAB_OFF);
        return kwtest::runCommand("cd " + dir + " && timeout --preserve-status -k 10 -s TERM " +
                                      std::to_string(seconds) + " " + KW_GAME_EXE + " " + args + " 2>/dev/null",
                                  out);
    }
    std::string dir;
};

TEST_F(GameProcessTest, NormalRunPrintsItsDrawingPathAndEndsCleanly) {
    std::string out;
    EXPECT_EQ(runGame(3, out, "scrW 320 scrH 200"), 0) << out;
    const bool arrays = std::getenv("KW_EXPECT_VERTEX_ARRAYS") != nullptr;
    EXPECT_EQ(out, arrays ? "Using vertex arrays for geometry.\n" : "Using vertex buffer objects for geometry.\n");
}

TEST_F(GameProcessTest, MissingStepSoundStopsStartUp) {
    ASSERT_EQ(unlink((dir + "/data/sounds/step3.wav").c_str()), 0);
    std::string out;
    EXPECT_EQ(runGame(10, out), 1);
    EXPECT_NE(out.find("Loading sound failed!"), std::string::npos) << out;
    EXPECT_NE(out.back(), '\n');
}

TEST_F(GameProcessTest, MissingOrUndecodableTextureIsFatal) {
    ASSERT_EQ(unlink((dir + "/data/texmapClassic.png").c_str()), 0);
    std::string out;
    EXPECT_EQ(runGame(10, out), 1);
    EXPECT_NE(out.find("Error: Unable to load texture: data/texmapClassic.png!\n"), std::string::npos) << out;

    ASSERT_EQ(std::system(("echo 'not an image' > " + dir + "/data/texmapClassic.png").c_str()), 0);
    EXPECT_EQ(runGame(10, out), 1);
    EXPECT_NE(out.find("Error: Unable to load texture: data/texmapClassic.png!\n"), std::string::npos) << out;
}

}  // namespace
