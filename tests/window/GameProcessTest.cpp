// The real executable, started in a scratch game directory: fatal start-up
// errors print their line and exit with status 1; a normal run prints the
// geometry path and ends with status 0 when asked to quit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "window/GameDriver.h"

namespace {

using kwtest::GameDriver;

TEST(GameProcessTest, NormalRunPrintsItsDrawingPathAndEndsCleanly) {
    GameDriver game;
    // The first frame is drawn after the line is printed.
    ASSERT_TRUE(game.start("scrW 320 scrH 240")) << game.output();
    // SIGTERM becomes a quit event inside SDL.
    EXPECT_EQ(game.stop(), 0) << game.output();
    const bool arrays = std::getenv("KW_EXPECT_VERTEX_ARRAYS") != nullptr;
    EXPECT_EQ(game.output(),
              arrays ? "Using vertex arrays for geometry.\n" : "Using vertex buffer objects for geometry.\n");
}

// The game may end before or after its window shows: only the end counts.
TEST(GameProcessTest, MissingStepSoundStopsStartUp) {
    GameDriver game;
    ASSERT_EQ(unlink((game.dir() + "/data/sounds/step3.wav").c_str()), 0);
    game.start();
    EXPECT_EQ(game.waitForExit(), 1);
    const std::string out = game.output();
    EXPECT_NE(out.find("Loading sound failed!"), std::string::npos) << out;
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out.back(), '\n');
}

TEST(GameProcessTest, MissingOrUndecodableTextureIsFatal) {
    GameDriver game;
    const std::string texture = game.dir() + "/data/texmapClassic.png";
    ASSERT_EQ(unlink(texture.c_str()), 0);
    game.start();
    EXPECT_EQ(game.waitForExit(), 1);
    EXPECT_NE(game.output().find("Error: Unable to load texture: data/texmapClassic.png!\n"), std::string::npos)
        << game.output();

    std::ofstream(texture) << "not an image\n";
    game.start();
    EXPECT_EQ(game.waitForExit(), 1);
    EXPECT_NE(game.output().find("Error: Unable to load texture: data/texmapClassic.png!\n"), std::string::npos)
        << game.output();
}

}  // namespace
