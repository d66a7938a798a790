// Talking in play, with two real games and a real server on loopback: Ada
// opens the chat line with t, types a line with punctuation and sends it
// with Enter; Bob's game shows it at the lower left and prints it. Tab held
// shows Ada the player list with both names, her own row marked. Escape
// closes the chat line unsent and opens no pause screen; the next Escape
// does. And a game hosting its world (Serv) talks with a player who joined
// it, both ways. Every step is kept in the artefacts directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Rendering/ChatLayout.h"
#include "States/Menu/MenuLayout.h"
#include "support/TestSupport.h"
#include "window/GameDriver.h"
#include "window/ServerProcess.h"

namespace {

using kwtest::GameDriver;
using kwtest::Region;
using kwtest::Screenshot;

constexpr int W = 400, H = 300;
const std::string LINE = "Hello, world: 1+1=2!";
// Ground above the chat's rows and left of the middle: dimmed while the chat line is open.
const kwtest::Region DIMMED{20, 200, 120, 240};

uint16_t testPort() { return static_cast<uint16_t>(22000 + (getpid() * 13) % 7000); }

void keep(const Screenshot& s, const std::string& name) { kwtest::keepScreenshot(s, name); }

// The band of window pixels (top-left origin) a text row at layout height y fills.
Region rowBand(int32_t y, int32_t scale) { return Region{0, H - y - 10 * scale, W, H - y}; }

int whiteIn(const Screenshot& s, const Region& r) { return kwtest::whitePixels(s, r.x0, r.y0, r.x1, r.y1); }

// The marked texts' yellow (the server's lines, the player's own row).
int yellowIn(const Screenshot& s, const Region& r) {
    int n = 0;
    for (int y = r.y0; y < r.y1 && y < s.height; ++y)
        for (int x = r.x0; x < r.x1 && x < s.width; ++x) {
            const kwtest::Rgba c = s.at(x, y);
            n += c[0] > 230 && c[1] > 170 && c[1] < 240 && c[2] < 90 ? 1 : 0;
        }
    return n;
}

void hold(GameDriver& game, const std::string& key) {
    game.send("keydown " + key);
    game.sleepMs(200);
    game.send("keyup " + key);
}

// Clicks the middle of a menu button until the screen changes.
bool clickButton(GameDriver& game, const kw::ButtonBox& b) {
    const Screenshot before = game.screenshot();
    const int x = static_cast<int>(b.x + b.width / 2), y = static_cast<int>(H - b.y - b.height / 2);
    return game.clickUntil(x, y, kwtest::changedFrom(before, before.whole(), 2.0));
}

// Where the newest chat line shows while the chat line is closed.
Region newestRow() {
    const kw::ChatView closed = kw::chatView(W, H, {kw::ShownLine{LINE, false}}, nullptr);
    return rowBand(closed.rows.back().y, closed.scale);
}

// The newest chat row's white, over what the view showed there before.
kwtest::ScreenTest lineShown(const Screenshot& before) {
    const Region newest = newestRow();
    const int whiteBefore = whiteIn(before, newest);
    return [newest, whiteBefore](const Screenshot& s) { return whiteIn(s, newest) > whiteBefore + 150; };
}

// The speaker types LINE into the chat line and sends it; the listener,
// whose view showed `before`, prints it as "<name> LINE" and shows it in
// the lowest row.
void saysLine(GameDriver& speaker, const std::string& name, GameDriver& listener, const Screenshot& before,
              const std::string& shot) {
    ASSERT_TRUE(speaker.send("key t"));
    ASSERT_TRUE(kwtest::typeText(speaker, LINE));
    ASSERT_TRUE(speaker.send("key Return"));
    EXPECT_TRUE(kwtest::outputHas(listener, "<" + name + "> " + LINE, kwtest::SCREEN_WAIT_MS)) << listener.output();
    Screenshot seen;
    EXPECT_TRUE(listener.waitForScreen(lineShown(before), kwtest::SCREEN_WAIT_MS, &seen))
        << name << "'s line never showed";
    keep(seen, shot);
}

TEST(ChatProcess, ALineTypedByOnePlayerShowsOnTheOtherScreenAndTabListsBothNames) {
    kwtest::ScratchDir dir;
    const uint16_t port = testPort();
    kwtest::ServerProcess server(port, nullptr);
    ASSERT_NE(kwtest::readText("server.txt").find("Listening"), std::string::npos);
    const std::string words = " scrW 400 scrH 300 ip 127.0.0.1:" + std::to_string(port);

    GameDriver bob;
    ASSERT_TRUE(bob.writeSettings());
    bob.placeWindowAt(520, 0);
    ASSERT_TRUE(bob.start("name Bob" + words)) << bob.output();
    ASSERT_TRUE(kwtest::joinFromTitle(bob)) << bob.output();
    // Bob lets the pointer go, so that Ada's game takes it and the keyboard.
    hold(bob, "g");

    GameDriver ada;
    ASSERT_TRUE(ada.writeSettings());
    ada.placeWindowAt(0, 0);
    ASSERT_TRUE(ada.start("name Ada" + words)) << ada.output();
    ASSERT_TRUE(kwtest::joinFromTitle(ada)) << ada.output();
    EXPECT_TRUE(kwtest::outputHas(bob, "* Ada joined", kwtest::SCREEN_WAIT_MS)) << bob.output();

    const Screenshot bobBefore = bob.waitForSteadyScreen();
    ASSERT_TRUE(bobBefore.valid());
    const Screenshot adaPlay = ada.waitForSteadyScreen();
    ASSERT_TRUE(adaPlay.valid());

    // Ada: t opens the chat line along the bottom; she types and sends.
    const kw::TypedLine typing{LINE, LINE.size()};
    const kw::ChatView open = kw::chatView(W, H, {}, &typing);
    const Region field = rowBand(open.typed.y, open.scale);
    ASSERT_TRUE(ada.send("key t"));
    ASSERT_TRUE(ada.waitForScreen(kwtest::changedFrom(adaPlay, field, 3.0), kwtest::SCREEN_WAIT_MS))
        << "t opened no chat line";
    ASSERT_TRUE(kwtest::typeText(ada, LINE));
    Screenshot typed;
    EXPECT_TRUE(ada.waitForScreen([&](const Screenshot& s) { return whiteIn(s, field) > 150; }, kwtest::SCREEN_WAIT_MS,
                                  &typed));
    keep(typed, "chat-1-ada-types.png");
    EXPECT_GT(typed.difference(adaPlay, DIMMED), 10.0) << "no backdrop behind the open chat";
    ASSERT_TRUE(ada.send("key Return"));

    EXPECT_TRUE(kwtest::outputHas(bob, "<Ada> " + LINE, kwtest::SCREEN_WAIT_MS)) << bob.output();
    EXPECT_TRUE(kwtest::outputHas(ada, "<Ada> " + LINE, kwtest::SCREEN_WAIT_MS)) << ada.output();
    Screenshot bobSees;
    EXPECT_TRUE(bob.waitForScreen(lineShown(bobBefore), kwtest::SCREEN_WAIT_MS, &bobSees))
        << "Bob's screen never showed the line";
    keep(bobSees, "chat-2-bob-sees-the-line.png");
    EXPECT_NE(kwtest::readText("server.txt").find("chat <Ada> " + LINE), std::string::npos);

    // Tab held: the server's row, then a row per player, Ada's own in yellow.
    kw::Roster two;
    two.serverName = "Loopy";
    two.maxPlayers = 16;
    two.players = {kw::RosterLine{"Bob", 0, false}, kw::RosterLine{"Ada", 0, true}};
    const kw::PlayerListView list = kw::playerListView(W, H, two);
    const Region panel{list.panel.x, H - list.panel.y - list.panel.height, list.panel.x + list.panel.width,
                       H - list.panel.y};
    const Region serverRow = rowBand(list.rows[0].y, list.scale), firstRow = rowBand(list.rows[2].y, list.scale),
                 secondRow = rowBand(list.rows[4].y, list.scale);
    // The crosshair crosses the panel: each count is against the view without it.
    const auto more = [&](const Screenshot& s, const Region& r) { return whiteIn(s, r) - whiteIn(adaPlay, r); };
    Screenshot listed;
    ASSERT_TRUE(ada.holdKeyUntil(
        "Tab",
        [&](const Screenshot& s) {
            return more(s, serverRow) > 30 && yellowIn(s, firstRow) + yellowIn(s, secondRow) > 30;
        },
        kwtest::SCREEN_WAIT_MS, &listed))
        << "Tab showed no player list";
    keep(listed, "chat-3-ada-holds-tab.png");
    // One player row white (Bob), the other yellow (Ada herself), in either order.
    const bool bobFirst = yellowIn(listed, secondRow) > yellowIn(listed, firstRow);
    const Region& bobRow = bobFirst ? firstRow : secondRow;
    const Region& adaRow = bobFirst ? secondRow : firstRow;
    EXPECT_GT(more(listed, bobRow), 30) << "Bob's name";
    EXPECT_GT(yellowIn(listed, adaRow), 30) << "Ada's own name";
    EXPECT_LT(yellowIn(listed, bobRow), 5);
    EXPECT_TRUE(ada.waitForScreen([&](const Screenshot& s) { return s.difference(adaPlay, panel) < 2.0; },
                                  kwtest::SCREEN_WAIT_MS))
        << "the list stayed after Tab was let go";

    // Escape closes the chat line unsent and opens no pause screen.
    ASSERT_TRUE(ada.send("key t"));
    ASSERT_TRUE(kwtest::typeText(ada, "never sent"));
    ada.sleepMs(300);
    hold(ada, "Escape");
    const Screenshot afterEscape = ada.waitForSteadyScreen();
    ASSERT_TRUE(afterEscape.valid());
    keep(afterEscape, "chat-4-ada-escape-closed-the-line.png");
    EXPECT_TRUE(kwtest::hudStatsShown(afterEscape));
    EXPECT_LT(afterEscape.difference(adaPlay, afterEscape.centre(100)), 2.0) << "a pause screen opened";
    EXPECT_LT(afterEscape.difference(adaPlay, DIMMED), 2.0) << "the chat line stayed open";
    ada.sleepMs(500);
    EXPECT_EQ(ada.output().find("never sent"), std::string::npos) << ada.output();
    Screenshot paused;
    EXPECT_TRUE(ada.holdKeyUntil("Escape", kwtest::changedFrom(afterEscape, afterEscape.centre(100), 5.0),
                                 kwtest::SCREEN_WAIT_MS, &paused))
        << "the next Escape opened no pause screen";
    keep(paused, "chat-5-ada-paused.png");
    EXPECT_EQ(ada.stop(), 0);
    EXPECT_EQ(bob.stop(), 0);
}

// The hosting game (Serv) chats like every player: Ada, joined to Bob's
// hosted world, sees his line, and he sees hers.
TEST(ChatProcess, TheHostingGameChatsLikeEveryPlayer) {
    kwtest::ScratchDir dir;
    GameDriver bob;
    ASSERT_TRUE(bob.writeSettings());
    bob.placeWindowAt(520, 0);
    ASSERT_TRUE(bob.start("scrW 400 scrH 300 name Bob")) << bob.output();
    ASSERT_TRUE(bob.passTitle());
    const float e = kw::menuUnit(W, H);
    ASSERT_TRUE(clickButton(bob, kw::serverButton(kw::columnButton(0, W, H), e))) << "Serv led nowhere";
    ASSERT_TRUE(clickButton(bob, kw::columnButton(2, W, H))) << "Flat led nowhere";
    ASSERT_TRUE(clickButton(bob, kw::columnButton(0, W, H))) << "Conservative led nowhere";
    ASSERT_TRUE(bob.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS)) << bob.output();
    ASSERT_TRUE(kwtest::outputHas(bob, "Listening on port ", kwtest::SCREEN_WAIT_MS)) << bob.output();
    const std::string out = bob.output();
    const int port = std::atoi(out.c_str() + out.find("Listening on port ") + 18);
    ASSERT_GT(port, 0);
    hold(bob, "g");

    GameDriver ada;
    ASSERT_TRUE(ada.writeSettings());
    ada.placeWindowAt(0, 0);
    ASSERT_TRUE(ada.start("scrW 400 scrH 300 name Ada ip 127.0.0.1:" + std::to_string(port))) << ada.output();
    ASSERT_TRUE(kwtest::joinFromTitle(ada)) << ada.output();
    EXPECT_TRUE(kwtest::outputHas(bob, "* Ada joined", kwtest::SCREEN_WAIT_MS)) << bob.output();

    const Screenshot bobBefore = bob.waitForSteadyScreen();
    ASSERT_TRUE(bobBefore.valid());
    ASSERT_NO_FATAL_FAILURE(saysLine(ada, "Ada", bob, bobBefore, "chat-6-host-sees-ada.png"));

    // Ada lets the pointer go; Bob takes it and the keyboard, and answers.
    hold(ada, "g");
    ASSERT_TRUE(bob.send("windowfocus " + bob.windowId()));
    ASSERT_TRUE(bob.pointAt(200, 150));
    hold(bob, "h");
    // Her own line leaves the lowest row after ten seconds; his comes there then.
    Screenshot adaBefore;
    ASSERT_TRUE(ada.waitForScreen([](const Screenshot& s) { return whiteIn(s, newestRow()) < 20; },
                                  kwtest::SCREEN_WAIT_MS, &adaBefore));
    ASSERT_NO_FATAL_FAILURE(saysLine(bob, "Bob", ada, adaBefore, "chat-7-ada-sees-the-host.png"));
    EXPECT_EQ(ada.stop(), 0);
    EXPECT_EQ(bob.stop(), 0);
}

}  // namespace
