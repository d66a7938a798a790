// Chat and the player list over real ENet on loopback: three players and
// the host, every line heard by all in the order the server took them,
// refusals to the sender alone, and the list as each player sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "support/TestSupport.h"

namespace {

using kwtest::Loopback;
using kwtest::playing;
using Lines = std::vector<std::string>;

std::string shown(const kw::ChatEntry& e) { return e.fromServer ? "* " + e.text : "<" + e.from + "> " + e.text; }

// Collects what a player heard.
struct Ear {
    kw::NetClient* client;
    Lines lines;
    void listen() {
        for (const kw::ChatEntry& e : client->takeChat()) lines.push_back(shown(e));
    }
};

TEST(ChatLoopback, ThreePlayersAndTheHostTalkInOneOrder) {
    kwtest::ScratchDir dir;
    kw::ServerOptions options;
    options.name = "Hill Fort";
    options.maxPlayers = 6;
    Loopback net(options);
    ASSERT_TRUE(net.listening);
    net.server->setHost("Serv", nullptr);
    Lines host;
    std::vector<Ear> ears;
    for (const char* name : {"Ada", "Bob", "Cy"}) {
        kw::NetClient& c = net.join(name);
        ASSERT_TRUE(net.pumpUntil([&] { return playing(c); }, 10000)) << c.endReason();
        ears.push_back(Ear{&c, {}});
    }
    const auto listenAll = [&] {
        for (Ear& e : ears) e.listen();
        for (const kw::HeardLine& l : net.server->takeHostLines())
            host.push_back(l.kind == kw::ChatKind::Server ? "* " + l.text : "<" + l.from + "> " + l.text);
    };
    net.pumpFor(200);
    listenAll();
    EXPECT_EQ(ears[0].lines, (Lines{"* Ada joined", "* Bob joined", "* Cy joined"}));
    EXPECT_EQ(host, (Lines{"* Ada joined", "* Bob joined", "* Cy joined"}));
    for (Ear& e : ears) e.lines.clear();
    host.clear();

    // One after another, each waiting for its line to come round.
    const Lines said{"<Ada> Hello, world!", "<Serv> Hi: welcome (all of you)", "<Bob> 1+1=2; right?",
                     "<Cy> \"quoted\" & 'single' @home #1"};
    ears[0].client->sendSay("Hello, world!");
    ASSERT_TRUE(net.pumpUntil(
        [&] {
            listenAll();
            return host.size() == 1;
        },
        3000));
    net.server->hostSay("Hi: welcome (all of you)", kwtest::nowMs());
    ears[1].client->sendSay("1+1=2; right?");
    ASSERT_TRUE(net.pumpUntil(
        [&] {
            listenAll();
            return host.size() == 3;
        },
        3000));
    ears[2].client->sendSay("\"quoted\" & 'single' @home #1");
    ASSERT_TRUE(net.pumpUntil(
        [&] {
            listenAll();
            for (const Ear& e : ears)
                if (e.lines.size() < said.size()) return false;
            return host.size() == said.size();
        },
        5000));
    for (const Ear& e : ears) EXPECT_EQ(e.lines, said);
    EXPECT_EQ(host, said);

    // A refused line comes back to its sender alone.
    ears[1].client->sendSay(std::string(101, 'x'));
    ASSERT_TRUE(net.pumpUntil(
        [&] {
            listenAll();
            return ears[1].lines.size() == said.size() + 1;
        },
        3000));
    EXPECT_EQ(ears[1].lines.back(), "* Line too long");
    net.pumpFor(200);
    listenAll();
    EXPECT_EQ(ears[0].lines.size(), said.size());
    EXPECT_EQ(host.size(), said.size());

    // The list: the server's name, the maximum, everyone, and this player marked.
    ASSERT_TRUE(net.pumpUntil([&] { return ears[2].client->roster().players.size() == 4; }, 3000));
    const kw::Roster r = ears[2].client->roster();
    EXPECT_EQ(r.serverName, "Hill Fort");
    EXPECT_EQ(r.maxPlayers, 6);
    Lines names;
    for (const kw::RosterLine& l : r.players) names.push_back(l.name + (l.own ? " (me)" : ""));
    EXPECT_EQ(names, (Lines{"Serv", "Ada", "Bob", "Cy (me)"}));
    for (const kw::RosterLine& l : r.players) EXPECT_LT(l.roundTripMs, 1000u) << l.name;

    // A leaving player is announced to those who stay.
    ears[1].client->disconnect();
    ASSERT_TRUE(net.pumpUntil(
        [&] {
            listenAll();
            return !host.empty() && host.back() == "* Bob left";
        },
        8000));
    ASSERT_TRUE(net.pumpUntil(
        [&] {
            listenAll();
            return ears[0].lines.back() == "* Bob left";
        },
        3000));
    EXPECT_EQ(net.server->roster().size(), 3u);
    size_t logged = 0;
    for (const std::string& l : net.log) logged += l.find("chat <Bob> 1+1=2; right?") != std::string::npos ? 1 : 0;
    EXPECT_EQ(logged, 1u);
}

}  // namespace
