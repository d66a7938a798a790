// Joining from the Join screen as a player would, with real games and a real
// server on loopback: typing the address and a name into a game started
// with no words; a wrong password that comes back to the Join screen and
// the right one typed there; a server found on the local network (asked at
// 127.0.0.1 alone) chosen with Down and Enter; a name word the game refuses,
// said on the main menu, with the kept name joining and a second game of
// that name refused by the server. Every step is kept in the artefacts
// directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestSupport.h"
#include "window/GameDriver.h"
#include "window/ServerProcess.h"

namespace {

using kwtest::GameDriver;
using kwtest::outputHas;
using kwtest::readText;
using kwtest::Screenshot;
using kwtest::typeText;
using Server = kwtest::ServerProcess;

uint16_t testPort() { return static_cast<uint16_t>(21000 + (getpid() * 11) % 8000); }

// From the title screen to the Join screen.
void openJoin(GameDriver& game, Screenshot& screen) {
    ASSERT_TRUE(game.passTitle());
    screen = game.screenshot();
    ASSERT_TRUE(game.clickUntil(kwtest::CONNECT_X, kwtest::CONNECT_Y, kwtest::changedFrom(screen, screen.whole(), 5.0),
                                kwtest::SCREEN_WAIT_MS, &screen))
        << "Connect opened no Join screen";
}

class JoinProcess : public ::testing::Test {
protected:
    void SetUp() override { setenv("KWADERHOLM_LAN_ADDRESS", "127.0.0.1", 1); }
    kwtest::ScratchDir dir;
};

TEST_F(JoinProcess, APlayerWithNoWordsTypesTheAddressAndANameAndJoins) {
    const uint16_t port = testPort();
    Server server(port, nullptr);
    ASSERT_NE(readText("server.txt").find("Listening"), std::string::npos);
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    Screenshot screen;
    ASSERT_NO_FATAL_FAILURE(openJoin(game, screen));
    kwtest::keepScreenshot(screen, "join-empty.png");
    ASSERT_TRUE(typeText(game, "127.0.0.1:" + std::to_string(port)));
    ASSERT_TRUE(game.send("key Tab"));
    // The drawn default name (Player and four digits) goes whole.
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(game.send("key BackSpace"));
    ASSERT_TRUE(typeText(game, "Ada-g_h"));
    game.sleepMs(500);
    kwtest::keepScreenshot(game.screenshot(), "join-typed.png");
    // A tap: Return held on into play would open the item picker over the HUD.
    ASSERT_TRUE(game.send("key Return"));
    ASSERT_TRUE(game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS, &screen)) << game.output();
    kwtest::keepScreenshot(game.screenshot(), "join-playing.png");
    EXPECT_NE(readText("server.txt").find("Ada-g_h"), std::string::npos) << readText("server.txt");
    EXPECT_NE(readText(game.dir() + "/join.settings").find("name Ada-g_h"), std::string::npos);
    EXPECT_NE(readText(game.dir() + "/join.settings").find("server 127.0.0.1:" + std::to_string(port)),
              std::string::npos);
}

TEST_F(JoinProcess, AWrongPasswordComesBackToTheJoinScreenAndTheRightOneJoins) {
    const uint16_t port = testPort();
    Server server(port, "sesame");
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    setenv("KWADERHOLM_PASSWORD", "wrong", 1);
    ASSERT_TRUE(game.start("scrW 400 scrH 300 name Bob ip 127.0.0.1:" + std::to_string(port))) << game.output();
    unsetenv("KWADERHOLM_PASSWORD");
    Screenshot screen;
    ASSERT_NO_FATAL_FAILURE(openJoin(game, screen));
    ASSERT_TRUE(game.send("key Return"));
    ASSERT_TRUE(outputHas(game, "Wrong password", kwtest::SCREEN_WAIT_MS)) << game.output();
    game.sleepMs(800);
    kwtest::keepScreenshot(game.screenshot(), "join-wrong-password.png");
    EXPECT_FALSE(kwtest::hudStatsShown(game.screenshot()));
    // The focus is in the password field: clear it and type the right one.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game.send("key BackSpace"));
    ASSERT_TRUE(typeText(game, "sesame"));
    // A tap: Return held on into play would open the item picker over the HUD.
    ASSERT_TRUE(game.send("key Return"));
    ASSERT_TRUE(game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS, &screen)) << game.output();
    kwtest::keepScreenshot(game.screenshot(), "join-right-password.png");
    EXPECT_EQ(readText(game.dir() + "/join.settings").find("sesame"), std::string::npos);
}

TEST_F(JoinProcess, AServerOnTheLocalNetworkIsListedAndJoinedWithDownAndEnter) {
    const uint16_t port = testPort();
    Server server(port, nullptr);
    setenv("KWADERHOLM_LAN_ADDRESS", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 400 scrH 300 name Cy")) << game.output();
    Screenshot screen;
    ASSERT_NO_FATAL_FAILURE(openJoin(game, screen));
    // The list's first line fills once the answer came.
    ASSERT_TRUE(game.waitForScreen([&](const Screenshot& s) { return kwtest::whitePixels(s, 26, 192, 390, 212) > 30; },
                                   kwtest::SCREEN_WAIT_MS, &screen));
    kwtest::keepScreenshot(screen, "join-lan-listed.png");
    // Held a moment, as a finger does: the menus read the arrows once a frame.
    ASSERT_TRUE(game.send("keydown Down"));
    game.sleepMs(200);
    ASSERT_TRUE(game.send("keyup Down"));
    game.sleepMs(300);
    // A tap: Return held on into play would open the item picker over the HUD.
    ASSERT_TRUE(game.send("key Return"));
    ASSERT_TRUE(game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS, &screen)) << game.output();
    kwtest::keepScreenshot(game.screenshot(), "join-lan-playing.png");
    EXPECT_NE(readText("server.txt").find("Cy"), std::string::npos);
}

// The main menu's notice line, below the title on the right.
bool menuNoticeShown(const Screenshot& s) { return kwtest::whitePixels(s, 230, 26, 398, 48) > 30; }

TEST_F(JoinProcess, ARefusedNameIsSaidOnTheMainMenuAndTheKeptNameJoinsOnce) {
    const uint16_t port = testPort();
    Server server(port, nullptr);
    const std::string words = "scrW 400 scrH 300 ip 127.0.0.1:" + std::to_string(port);
    GameDriver first;
    ASSERT_TRUE(first.writeSettings());
    ASSERT_TRUE(kw::writeFile((first.dir() + "/name.settings").c_str(), "Player0815\n", 11));
    // Seventeen letters: one too many.
    ASSERT_TRUE(first.start(words + " name Abcdefghijklmnopq")) << first.output();
    EXPECT_NE(first.output().find("Name refused: use 1 to 16 letters, digits, _ or -; playing as Player0815"),
              std::string::npos)
        << first.output();
    ASSERT_TRUE(first.passTitle());
    Screenshot menu;
    EXPECT_TRUE(first.waitForScreen(menuNoticeShown, kwtest::SCREEN_WAIT_MS, &menu)) << "no notice on the main menu";
    kwtest::keepScreenshot(first.screenshot(), "join-name-refused.png");
    menu = first.screenshot();
    ASSERT_TRUE(first.clickUntil(kwtest::CONNECT_X, kwtest::CONNECT_Y, kwtest::changedFrom(menu, menu.whole(), 5.0)))
        << "Connect opened no Join screen";
    first.sleepMs(500);
    // A tap: Return held on into play would open the item picker over the HUD.
    ASSERT_TRUE(first.send("key Return"));
    ASSERT_TRUE(first.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS)) << first.output();
    EXPECT_NE(readText("server.txt").find("Player0815"), std::string::npos) << readText("server.txt");
    EXPECT_EQ(readText("server.txt").find("Abcdefghijklmnopq"), std::string::npos);
    // The first game lets the pointer go (g), or the second could not take it to start.
    ASSERT_TRUE(first.send("keydown g"));
    first.sleepMs(300);
    ASSERT_TRUE(first.send("keyup g"));

    // A second game kept the same name: the server refuses it, and the
    // Join screen says why.
    GameDriver second;
    ASSERT_TRUE(second.writeSettings());
    ASSERT_TRUE(kw::writeFile((second.dir() + "/name.settings").c_str(), "Player0815\n", 11));
    second.placeWindowAt(520, 0);
    ASSERT_TRUE(second.start(words)) << second.output();
    Screenshot screen;
    ASSERT_NO_FATAL_FAILURE(openJoin(second, screen));
    ASSERT_TRUE(second.send("key Return"));
    ASSERT_TRUE(outputHas(second, "Name in use", kwtest::WORLD_WAIT_MS)) << second.output();
    second.sleepMs(800);
    const Screenshot refused = second.screenshot();
    kwtest::keepScreenshot(refused, "join-name-in-use.png");
    EXPECT_FALSE(kwtest::hudStatsShown(refused));
    EXPECT_NE(readText("server.txt").find("Name in use"), std::string::npos) << readText("server.txt");
    EXPECT_TRUE(first.running());
    EXPECT_EQ(first.sanitizerReports(), "");
    EXPECT_EQ(second.sanitizerReports(), "");
}

}  // namespace
