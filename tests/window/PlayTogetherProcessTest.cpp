// Two real games and a real server on loopback, played as two people would:
// Bob joins and steps back, Ada joins, looks down and puts dirt under her
// feet; Bob sees her figure, her name and the dirt. Stopping the server
// sends both back to the main menu with "Server closed", and the server's
// saved world holds the dirt. Every step is kept in the artefacts directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/Files.h"
#include "World/Terrain.h"
#include "support/TestSupport.h"
#include "window/GameDriver.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;

void keep(const Screenshot& s, const std::string& name) { kwtest::keepScreenshot(s, name); }

std::string readText(const std::string& path) {
    const std::vector<unsigned char> bytes = kw::readWholeFile(path.c_str(), 1 << 20);
    return std::string(bytes.begin(), bytes.end());
}

// Buttons of a 400 x 300 window (top-left origin).
constexpr int CONNECT_X = 53, CONNECT_Y = 180;
constexpr int DIRT_CELL_X = 106, DIRT_CELL_Y = 19;

// The server in `dir`, on `port`, until stopped.
struct Server {
    Server(const std::string& dir, uint16_t port) {
        pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            if (!freopen("server.txt", "w", stdout)) _exit(126);
            const std::string p = std::to_string(port);
            execl(KW_SERVER_EXE, KW_SERVER_EXE, "--port", p.c_str(), "--source", "flat", "--seed", "1",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Server() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    int stop() {
        kill(pid, SIGTERM);
        int status = -1;
        for (int i = 0; i < 1000 && pid > 0; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) pid = -1;
            usleep(10000);
        }
        return pid < 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid = -1;
};

uint16_t freePort() {
    // Ports above the usual ephemeral range's start, different per run.
    return static_cast<uint16_t>(20000 + (getpid() * 7) % 9000);
}

// Joins from the title screen: Connect, then Enter on the Join screen, then
// the world comes and play shows.
void join(GameDriver& game, const std::string& who) {
    ASSERT_TRUE(game.passTitle()) << who;
    Screenshot screen = game.screenshot();
    ASSERT_TRUE(game.clickUntil(CONNECT_X, CONNECT_Y, kwtest::changedFrom(screen, screen.whole(), 5.0),
                                kwtest::SCREEN_WAIT_MS, &screen))
        << who << ": Connect opened no Join screen";
    // The address and the name come from the command line's words.
    // A tap: Return held on into play would open the item picker over the HUD.
    ASSERT_TRUE(game.send("key Return"));
    ASSERT_TRUE(game.waitForScreen(kwtest::changedFrom(screen, screen.whole(), 5.0), kwtest::SCREEN_WAIT_MS))
        << who << ": no connecting";
    ASSERT_TRUE(game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS)) << who << ": never played";
}

bool serverClosedShown(const Screenshot& s) {
    // The menu's notice line below the title, on the right.
    return kwtest::whitePixels(s, 230, 26, 398, 48) > 30 && !kwtest::hudStatsShown(s);
}

TEST(PlayTogetherProcess, ABlockPutByOnePlayerIsSeenByTheOtherAndSavedByTheServer) {
    kwtest::ScratchDir serverDir;
    const std::string dir = std::filesystem::current_path().string();
    const uint16_t port = freePort();
    Server server(dir, port);
    ASSERT_GT(server.pid, 0);
    for (int i = 0; i < 100 && readText("server.txt").find("Listening") == std::string::npos; ++i) {
        usleep(50000);
    }
    ASSERT_NE(readText("server.txt").find("Listening on port " + std::to_string(port)), std::string::npos);
    const std::string address = " ip 127.0.0.1:" + std::to_string(port);

    GameDriver bob;
    ASSERT_TRUE(bob.writeSettings());
    bob.placeWindowAt(520, 0);
    ASSERT_TRUE(bob.start("scrW 400 scrH 300 name Bob" + address)) << bob.output();
    ASSERT_NO_FATAL_FAILURE(join(bob, "Bob"));
    // Seven cells back, still looking along +z at the start.
    ASSERT_TRUE(bob.send("keydown s"));
    bob.sleepMs(2000);
    ASSERT_TRUE(bob.send("keyup s"));
    const Screenshot alone = bob.waitForSteadyScreen();
    ASSERT_TRUE(alone.valid());
    keep(alone, "together-1-bob-alone.png");
    // Bob lets the pointer go (g), or Ada's game could not take it to start.
    ASSERT_TRUE(bob.send("keydown g"));
    bob.sleepMs(300);
    ASSERT_TRUE(bob.send("keyup g"));

    GameDriver ada;
    ASSERT_TRUE(ada.writeSettings());
    ada.placeWindowAt(0, 0);
    ASSERT_TRUE(ada.start("scrW 400 scrH 300 name Ada" + address)) << ada.output();
    ASSERT_NO_FATAL_FAILURE(join(ada, "Ada"));

    // Bob sees Ada come: her figure and her name in the middle of his view.
    Screenshot withAda;
    EXPECT_TRUE(bob.waitForScreen(kwtest::changedFrom(alone, kwtest::Region{150, 60, 250, 180}, 2.0), 20000, &withAda))
        << "Ada's figure never showed to Bob";
    keep(withAda, "together-2-bob-sees-ada.png");
    EXPECT_GT(kwtest::whitePixels(withAda, 120, 40, 280, 150), 10) << "no name over Ada";

    // Ada: dirt from the picker, look down, put it under her feet.
    const Screenshot adaStanding = ada.waitForSteadyScreen();
    ASSERT_TRUE(adaStanding.valid());
    Screenshot open;
    ASSERT_TRUE(ada.holdKeyUntil("Return", kwtest::changedFrom(adaStanding, adaStanding.centre(100), 5.0),
                                 kwtest::SCREEN_WAIT_MS, &open));
    ASSERT_TRUE(ada.clickUntil(DIRT_CELL_X, DIRT_CELL_Y, kwtest::changedFrom(open, open.centre(100), 5.0)));
    ASSERT_TRUE(ada.pointAt(200, 100));
    for (int i = 0; i < 40; ++i) {
        ada.send("mousemove_relative -- 0 40");
        ada.sleepMs(40);
    }
    const Screenshot down = ada.waitForSteadyScreen();
    ASSERT_TRUE(down.valid());
    const Screenshot bobBefore = bob.waitForSteadyScreen();
    ASSERT_TRUE(ada.holdButtonUntil(3, kwtest::changedFrom(down, kwtest::Region{150, 100, 250, 200}, 3.0)))
        << "no dirt put under Ada's feet";
    keep(ada.waitForSteadyScreen(), "together-3-ada-on-dirt.png");
    Screenshot bobAfter;
    EXPECT_TRUE(
        bob.waitForScreen(kwtest::changedFrom(bobBefore, kwtest::Region{120, 80, 280, 220}, 1.0), 20000, &bobAfter))
        << "Bob never saw the dirt";
    keep(bobAfter, "together-4-bob-sees-the-dirt.png");

    // The server stops: both players are back at the main menu, told why.
    EXPECT_EQ(server.stop(), 0);
    Screenshot bobMenu, adaMenu;
    EXPECT_TRUE(bob.waitForScreen(serverClosedShown, 20000, &bobMenu));
    EXPECT_TRUE(ada.waitForScreen(serverClosedShown, 20000, &adaMenu));
    keep(bobMenu, "together-5-bob-menu.png");
    keep(adaMenu, "together-6-ada-menu.png");
    EXPECT_NE(bob.output().find("Server closed"), std::string::npos) << bob.output();
    EXPECT_NE(ada.output().find("Server closed"), std::string::npos) << ada.output();
    EXPECT_FALSE(kw::fileExists((ada.dir() + "/World1.dump").c_str())) << "a player wrote the server's world";

    const std::string log = readText("server.txt");
    EXPECT_NE(log.find("join Bob"), std::string::npos) << log;
    EXPECT_NE(log.find("join Ada"), std::string::npos) << log;
    EXPECT_NE(log.find("world saved"), std::string::npos) << log;
    auto saved = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0);  // 4 MiB: not on the stack
    saved->loadBlocks("World1.dump");
    EXPECT_EQ(saved->getBlock(128, 2, 128), 2) << "the dirt under Ada's feet";
    EXPECT_EQ(ada.stop(), 0);
    EXPECT_EQ(bob.stop(), 0);
}

}  // namespace
