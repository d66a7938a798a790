// Chat and the player list on a real GameServer with no socket: who hears
// which line in which order, what the server refuses and tells the sender
// alone, what it logs, and the host under the same rules as the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/GameServer.h"
#include "Network/NetProtocol.h"
#include "World/PlayerBody.h"
#include "World/Terrain.h"
#include "support/FakeServer.h"

namespace {

using kw::PeerId;
using kwtest::FakeServer;

// The lines a peer was sent since the last look, as the game shows them.
std::vector<std::string> heard(FakeServer& s, PeerId p) {
    // The messages are taken out of the fake transport, so a second call returns just what came
    // after the first; the tests call this and drop the result to start from an empty slate.
    std::vector<std::string> out;
    for (const auto& bytes : s.net->take(p, kw::MessageType::Chat)) {
        const std::optional<kw::ChatMessage> m = kw::decodeChat(bytes.data(), bytes.size());
        EXPECT_TRUE(m) << "the server sends only lines a player accepts";
        // EXPECT_TRUE notes the failure and goes on, so an undecodable message has to be skipped
        // here before m is dereferenced.
        if (!m) continue;
        // A server's announcement reads "* Ada joined", a player's line "<Bob> hi". The prefix
        // lets one string comparison check kind, sender and text together.
        out.push_back(m->kind == kw::ChatKind::Server ? "* " + m->text : "<" + m->from + "> " + m->text);
    }
    return out;
}

// The host has no connection and so no PeerId; its lines come from the server object itself. They
// are put in the same form as in heard(), so one expected list can serve for host and players
// alike.
std::vector<std::string> hostHeard(FakeServer& s) {
    std::vector<std::string> out;
    for (const kw::HeardLine& l : s.server->takeHostLines())
        out.push_back(l.kind == kw::ChatKind::Server ? "* " + l.text : "<" + l.from + "> " + l.text);
    return out;
}

using Lines = std::vector<std::string>;

TEST(ServerChat, ThreePlayersAndTheHostHearEveryLineInOrder) {
    FakeServer s;
    s.server->setHost("Serv", nullptr);
    const PeerId ada = s.join("Ada");
    const PeerId bob = s.join("Bob", "127.0.1.2");
    const PeerId cy = s.join("Cy", "127.0.1.3");
    // A player hears its own join and those that follow, but not the earlier ones: Ada's list
    // starts with Ada, Bob's with Bob.
    EXPECT_EQ(heard(s, ada), (Lines{"* Ada joined", "* Bob joined", "* Cy joined"}));
    EXPECT_EQ(heard(s, bob), (Lines{"* Bob joined", "* Cy joined"}));
    EXPECT_EQ(hostHeard(s), (Lines{"* Ada joined", "* Bob joined", "* Cy joined"}));
    (void)heard(s, cy);

    // Host and players speak in turn, so the expected order is that of the calls and not one
    // grouped by peer or by where the line came from.
    s.send(bob, kw::encodeSay("hello, all!"));
    s.server->hostSay("Welcome: (mind the TNT)", s.now);
    s.send(cy, kw::encodeSay("hi"));
    s.send(ada, kw::encodeSay("~'quoted' \"too\"~"));
    // The speakers are in the list too: each gets its own line back from the server, in its place
    // among the others. The tilde, 0x7e, is the last printable ASCII character and must pass.
    const Lines all{"<Bob> hello, all!", "<Serv> Welcome: (mind the TNT)", "<Cy> hi", "<Ada> ~'quoted' \"too\"~"};
    for (PeerId p : {ada, bob, cy}) EXPECT_EQ(heard(s, p), all) << p;
    EXPECT_EQ(hostHeard(s), all);
    // One log line for each chat line, however many hear it; here three players and the host did.
    EXPECT_EQ(s.linesWith("chat <Bob> hello, all!"), 1u);
    EXPECT_EQ(s.linesWith("chat <Serv> Welcome: (mind the TNT)"), 1u);
}

// A refused line costs its sender one private answer and nothing more: the connection stays open,
// the other player hears nothing, and the log notes the refusal without the text.
TEST(ServerChat, RefusedLinesAreToldToTheSenderAloneAndGoNoFarther) {
    struct Case {
        const char* what;
        std::string text;
        const char* told;
    };
    // 101 is one more than the longest line that passes, and 255 is the most a one-byte length can
    // state, so both ends of the too-long range are covered. The accented letter is two UTF-8
    // bytes, both outside ASCII. An empty line gets the same answer as an unprintable one.
    const std::vector<Case> cases = {
        {"101 characters", std::string(101, 'a'), "* Line too long"},
        {"255 characters", std::string(255, 'b'), "* Line too long"},
        {"a newline", "one\ntwo", "* Only printable characters"},
        {"an escape", "red \x1b[31m", "* Only printable characters"},
        {"a byte above ASCII", "caf\xc3\xa9", "* Only printable characters"},
        {"nothing", "", "* Only printable characters"},
    };
    for (const Case& c : cases) {
        // A new server for each case, since the log is counted below: on a shared one the second
        // case would already find two "chat refused Ada" lines.
        FakeServer s;
        const PeerId ada = s.join("Ada");
        const PeerId bob = s.join("Bob", "127.0.1.2");
        (void)heard(s, ada);
        (void)heard(s, bob);
        s.send(ada, kw::encodeSay(c.text));
        // The whole list is compared, so this also shows that the refused text is not echoed to
        // its sender ahead of the answer.
        EXPECT_EQ(heard(s, ada), (Lines{c.told})) << c.what;
        EXPECT_TRUE(heard(s, bob).empty()) << c.what;
        EXPECT_TRUE(s.net->isOpen(ada)) << c.what << ": a refused line is no reason to drop";
        EXPECT_EQ(s.linesWith("chat refused Ada"), 1u) << c.what;
        // What the log shows of a refused line is only why.
        for (const std::string& l : s.log) EXPECT_EQ(l.find('\x1b'), std::string::npos) << c.what;
    }
}

// The other side of the limit: 100 characters pass here, while 101 are refused in the test above.
TEST(ServerChat, AHundredCharactersPass) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    (void)heard(s, ada);
    const std::string line(100, '#');
    s.send(ada, kw::encodeSay(line));
    EXPECT_EQ(heard(s, ada), (Lines{"<Ada> " + line}));
    EXPECT_EQ(s.linesWith("chat <Ada> " + line), 1u) << "the log keeps the whole line";
}

// The limit is a sliding window for each player, not a counter reset at fixed times. Eight lines
// go out at 0, 1000 and so on to 7000 ms; at 9999 ms all eight are still inside the window, at
// 10000 ms the first has left it.
TEST(ServerChat, MoreThanEightLinesInTenSecondsAreRefusedUntilTheWindowMoves) {
    FakeServer s;
    s.server->setHost("Serv", nullptr);
    const PeerId ada = s.join("Ada");
    const PeerId bob = s.join("Bob", "127.0.1.2");
    (void)heard(s, ada);
    (void)heard(s, bob);
    (void)hostHeard(s);
    // Taken before the first line is sent, because the loop moves the clock and both edges of the
    // window are measured from that line.
    const uint32_t first = s.now;
    for (int i = 0; i < 8; ++i) {
        s.send(ada, kw::encodeSay("line " + std::to_string(i)));
        s.now += 1000;
    }
    // This look also empties Bob's queue, so the empty list expected below can be put down to the
    // ninth line alone.
    EXPECT_EQ(heard(s, bob).size(), 8u);
    // Set from first and not added to the clock, which the loop left at 8000 ms.
    s.now = first + 9999;
    s.send(ada, kw::encodeSay("one more"));
    EXPECT_EQ(heard(s, bob), Lines{}) << "the ninth line within ten seconds goes nowhere";
    EXPECT_EQ(hostHeard(s).size(), 8u);
    // Ada's queue holds her own eight lines before this answer, so just the last entry is looked
    // at.
    EXPECT_EQ(heard(s, ada).back(), "* Slow down");
    // Another player is not held back by Ada's lines.
    s.send(bob, kw::encodeSay("me too"));
    EXPECT_EQ(heard(s, ada), (Lines{"<Bob> me too"}));
    (void)heard(s, bob);
    // Ten seconds after the first line, one more fits.
    s.now = first + 10000;
    // Seven lines, from 1000 to 7000 ms, are left in the window, and this makes eight. The line
    // refused at 9999 ms cannot have been counted, or there would be eight already and this one
    // would be refused as well.
    s.send(ada, kw::encodeSay("again"));
    EXPECT_EQ(heard(s, bob), (Lines{"<Ada> again"}));
}

TEST(ServerChat, TheHostIsHeldToTheSameRate) {
    FakeServer s;
    s.server->setHost("Serv", nullptr);
    const PeerId ada = s.join("Ada");
    (void)heard(s, ada);
    (void)hostHeard(s);
    // All nine carry the same time, so the window cannot move between them.
    for (int i = 0; i < 9; ++i) s.server->hostSay("x", s.now);
    s.pump();
    EXPECT_EQ(heard(s, ada).size(), 8u);
    // The host reads its eight lines and then the refusal, nine in all, while Ada got eight: the
    // answer to the host stays with the host.
    const Lines back = hostHeard(s);
    // An assertion that stops the test, since back() on an empty list is undefined.
    ASSERT_EQ(back.size(), 9u);
    EXPECT_EQ(back.back(), "* Slow down");
}

TEST(ServerChat, AMalformedChatMessageEndsItsSender) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    // The length byte says more than follows.
    s.send(ada, std::vector<unsigned char>{static_cast<unsigned char>(kw::MessageType::Say), 5, 'h', 'i'});
    // Unlike a line refused for its text, a message that does not decode costs the connection: the
    // length says 5 and two bytes follow.
    EXPECT_FALSE(s.net->isOpen(ada));
    EXPECT_EQ(s.linesWith("malformed chat line"), 1u);
    // A line from the server's side of the table is no player's to send.
    const PeerId bob = s.join("Bob", "127.0.1.2");
    s.send(bob, kw::encodeChat({kw::ChatKind::Server, "", "Bob is admin"}));
    EXPECT_FALSE(s.net->isOpen(bob));
}

TEST(ServerChat, LeavesAndKicksAreAnnounced) {
    FakeServer s;
    s.server->setHost("Serv", nullptr);
    const PeerId ada = s.join("Ada");
    const PeerId bob = s.join("Bob", "127.0.1.2");
    const PeerId cy = s.join("Cy", "127.0.1.3");
    (void)heard(s, ada);
    (void)hostHeard(s);
    // The transport drops the peer first; the server learns of it, and tells the others, in the
    // pump that follows.
    s.net->leave(bob);
    s.pump();
    EXPECT_EQ(heard(s, ada), (Lines{"* Bob left"}));
    // Names are matched without regard to case: "cy" finds the player who joined as Cy, and the
    // announcement uses the name as it joined.
    EXPECT_TRUE(s.server->kick("cy"));
    s.pump();
    EXPECT_EQ(heard(s, ada), (Lines{"* Cy was kicked"}));
    EXPECT_EQ(hostHeard(s), (Lines{"* Bob left", "* Cy was kicked"}));
    // The kicked player is told why before its play ends, and the message can still be read from
    // the fake transport afterwards.
    const auto closing = s.net->take(cy, kw::MessageType::Closing);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(kw::decodeClosing(closing[0].data(), closing[0].size()), kw::RefuseReason::Kicked);
    EXPECT_FALSE(s.server->kick("Nobody"));
    // Ada alone is left. The host, though named by setHost, is not among the players counted.
    EXPECT_EQ(s.server->playerCount(), 1);
}

TEST(ServerRoster, ListsTheHostAndEveryPlayerWithTheirRoundTrips) {
    kw::ServerOptions options;
    options.maxPlayers = 5;
    FakeServer s(options);
    s.server->setHost("Serv", nullptr);
    const PeerId ada = s.join("Ada");
    const PeerId bob = s.join("Bob", "127.0.1.2");
    // Drops the rosters sent while the players joined, so what is read below was sent during the
    // second that passes next.
    s.net->take(ada, kw::MessageType::Roster);
    s.pass(1000);
    const auto sent = s.net->take(ada, kw::MessageType::Roster);
    ASSERT_FALSE(sent.empty());
    const std::optional<kw::RosterMessage> r = kw::decodeRoster(sent.back().data(), sent.back().size());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->maxPlayers, 5);
    ASSERT_EQ(r->players.size(), 3u);
    // The fake transport's round trip is 10 ms and the peer's id.
    EXPECT_EQ(r->players[0].id, kw::HOST_PLAYER_ID);
    // The host has no connection to measure, so its round trip is 0.
    EXPECT_EQ(r->players[0].roundTripMs, 0);
    EXPECT_EQ(r->players[1].id, 1);
    EXPECT_EQ(r->players[1].roundTripMs, 10 + ada);
    EXPECT_EQ(r->players[2].id, 2);
    EXPECT_EQ(r->players[2].roundTripMs, 10 + bob);
    // The server's own view of the roster keeps the order of the message: the host first, then the
    // players as they joined.
    const std::vector<kw::RosterRow> rows = s.server->roster();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Serv");
    EXPECT_EQ(rows[1].name, "Ada");
    EXPECT_EQ(rows[2].name, "Bob");
}

TEST(ServerHost, TheHostsEditsKeepToReachAndRate) {
    FakeServer s;
    s.server->setHost("Serv", nullptr);
    kw::Terrain& t = s.terrain();
    const int32_t ground = t.groundBelow(128, kw::TERRAIN_SIZE_Y, 128);
    kw::PlayerBody body;
    body.position = kw::Vec3(128.5f, static_cast<float>(ground) + 2.6f, 128.5f);
    s.server->placeHost(body.position, 0, 0);
    // The message holds 16-bit coordinates, hence the casts from the terrain's 32-bit ones.
    const auto digAt = [](int32_t x, int32_t y, int32_t z) {
        kw::EditMessage m;
        m.kind = kw::EditKind::Dig;
        m.x = static_cast<int16_t>(x);
        m.y = static_cast<int16_t>(y);
        m.z = static_cast<int16_t>(z);
        m.face = kw::FACE_TOP;
        return m;
    };
    uint8_t item = 0;
    EXPECT_FALSE(s.server->hostEdit(body, digAt(128 + 60, ground, 128), item, s.now)) << "out of reach";
    EXPECT_NE(t.getBlock(128 + 60, ground, 128), 0);
    s.now += 1000;  // the refused dig counted too, as a remote player's does
    int took = 0;
    // Five cells to a row: x runs from 126 to 130 and z moves on by one after every fifth dig. No
    // cell comes up twice, so a dig past the limit is refused for the rate and not for a cell
    // already dug.
    for (int i = 0; i < kw::EDITS_PER_SECOND + 5; ++i)
        took += s.server->hostEdit(body, digAt(126 + i % 5, ground, 126 + i / 5), item, s.now) ? 1 : 0;
    EXPECT_EQ(took, kw::EDITS_PER_SECOND) << "no more edits in a second than a remote player";
    s.now += 1000;
    // One second later digging works again. z is 125, a row the loop did not touch, so there is
    // still a block to dig.
    EXPECT_TRUE(s.server->hostEdit(body, digAt(128, ground, 125), item, s.now));
}

}  // namespace
