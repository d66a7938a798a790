// The operators' commands on a real GameServer with no socket: who may give
// which in the chat line, what the others hear, what a kicked, banned or
// refused player's game shows, and the lists as files in the server's
// directory, damaged lines and all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "Network/GameServer.h"
#include "Network/NetProtocol.h"
#include "Network/ServerAccess.h"
#include "Network/ServerCommands.h"
#include "support/FakeServer.h"
#include "support/TestSupport.h"

namespace {

using kw::PeerId;
using kwtest::FakeServer;
using Lines = std::vector<std::string>;

Lines heard(FakeServer& s, PeerId p) {
    Lines out;
    for (const auto& bytes : s.net->take(p, kw::MessageType::Chat)) {
        const std::optional<kw::ChatMessage> m = kw::decodeChat(bytes.data(), bytes.size());
        EXPECT_TRUE(m) << "the server sends only lines a player accepts";
        if (m) out.push_back(m->kind == kw::ChatKind::Server ? "* " + m->text : "<" + m->from + "> " + m->text);
    }
    return out;
}

// What the player's game shows as its play ends, or "" while it plays.
std::string shown(FakeServer& s, PeerId p) {
    // Returns from the first message found. Refused is looked at before Closing: the one answers a
    // player who was not let in, the other ends the play of one who was.
    for (const auto& bytes : s.net->take(p, kw::MessageType::Refused)) {
        const auto r = kw::decodeRefused(bytes.data(), bytes.size());
        return r ? kw::refuseText(*r) : "malformed";
    }
    for (const auto& bytes : s.net->take(p, kw::MessageType::Closing)) {
        std::string why;
        // The reason is filled in beside the code and becomes part of the text, as in "Kicked: dug
        // up the bridge".
        const auto r = kw::decodeClosing(bytes.data(), bytes.size(), &why);
        return r ? kw::endText(*r, why) : "malformed";
    }
    return "";
}

std::string textOf(const char* path) {
    // The bytes are taken as they stand, so the comparisons below cover line ends and the order of
    // entries too.
    const std::vector<unsigned char> bytes = kw::readWholeFile(path, 4096);
    return std::string(bytes.begin(), bytes.end());
}

// Gives a line the way the server's own console does, with no player behind it and no operator's
// right needed. The answers are returned and not sent; the pump then carries out what the command
// set going, so a caller can look at once at what the players were sent.
Lines console(FakeServer& s, const std::string& line) {
    Lines out = kw::runConsoleLine(*s.server, line, s.now);
    s.pump();
    return out;
}

// Sends the hello by hand so that it can carry a password. The peer comes back whether or not it
// was let in; the caller finds out with welcomed() or shown().
PeerId joinWithPassword(FakeServer& s, const std::string& name, const std::string& password, const char* host) {
    const PeerId p = s.net->connect(host);
    kw::HelloMessage h;
    h.name = name;
    h.password = password;
    s.send(p, kw::encodeHello(h));
    return p;
}

// A line that starts with a slash is taken as a command and not passed on as chat. The test goes
// from a player without rights to an operator, and then to one whose right was taken away.
TEST(ServerCommands, OnlyOperatorsGiveCommandsInTheChatAndTheAnswerGoesToThemAlone) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    const PeerId bob = s.join("Bob", "127.0.1.2");
    (void)heard(s, ada);
    (void)heard(s, bob);

    s.send(bob, kw::encodeSay("/kick Ada"));
    EXPECT_EQ(heard(s, bob), (Lines{"* Not allowed"}));
    EXPECT_EQ(heard(s, ada), Lines{}) << "a command is no chat line";
    EXPECT_EQ(s.server->playerCount(), 2);
    // Everyone may ask who is on, without the others' addresses.
    s.send(bob, kw::encodeSay("/list"));
    // 16 is the number of places when the options are left as they are. The times are the fake
    // transport's 10 ms plus the peer's id, so 11 and 12.
    EXPECT_EQ(heard(s, bob), (Lines{"* 2 of 16 players on", "* Ada 11 ms", "* Bob 12 ms"}));
    s.send(bob, kw::encodeSay("/kick"));
    // A command with its name left out is answered with its usage even to Bob, who may not kick:
    // the form is checked before the right.
    EXPECT_EQ(heard(s, bob), (Lines{"* usage: kick NAME [REASON]"}));
    // Bob's three commands are all in the log, the refused and the incomplete one included. The
    // text looked for ends at the colon, as the port after it is not fixed by the test.
    EXPECT_EQ(s.linesWith("command Bob (127.0.1.2:"), 3u);

    EXPECT_EQ(console(s, "op ada"), (Lines{"ada is an operator"}));
    // The first word after the command is the name and the rest of the line is the reason, spaces
    // included.
    s.send(ada, kw::encodeSay("/kick Bob dug up the bridge"));
    EXPECT_EQ(shown(s, bob), "Kicked: dug up the bridge");
    // Holds once either the connection is closed or the player count has dropped.
    EXPECT_FALSE(s.net->isOpen(bob) && s.server->playerCount() == 2);
    // Two lines about one kick: the announcement that everyone hears, then the answer to the
    // operator who gave the command.
    EXPECT_EQ(heard(s, ada), (Lines{"* Bob was kicked", "* kicked Bob"}));
    EXPECT_EQ(s.linesWith("kick Bob (127.0.1.2:"), 1u);
    // The help is cut into lines the chat can show.
    s.send(ada, kw::encodeSay("/help"));
    const Lines help = heard(s, ada);
    ASSERT_GE(help.size(), 2u);
    // The 2 is for the "* " that heard() puts in front; the text itself has to fit in
    // MAX_CHAT_CHARS.
    for (const std::string& line : help) EXPECT_LE(line.size(), 2 + kw::MAX_CHAT_CHARS) << line;
    EXPECT_EQ(console(s, "deop Ada"), (Lines{"Ada is no operator now"}));
    s.send(ada, kw::encodeSay("/stop"));
    EXPECT_EQ(heard(s, ada), (Lines{"* Not allowed"}));
    // The refused stop has left no trace. The console's stop raises the same flag, which the test
    // reads through stopAsked().
    EXPECT_FALSE(s.server->stopAsked());
    EXPECT_EQ(console(s, "stop"), (Lines{"stopping"}));
    EXPECT_TRUE(s.server->stopAsked());
}

TEST(ServerCommands, TheConsoleListsAddressesAndSecondsAndAnswersMistakes) {
    FakeServer s;
    s.join("Ada", "127.0.1.7");
    s.pass(3000);
    const Lines list = console(s, "list");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "1 of 16 players on");
    // rfind with position 0 tests for a prefix. The port is left out of it, as the test does not
    // choose one.
    EXPECT_EQ(list[1].rfind("Ada 127.0.1.7:", 0), 0u) << list[1];
    // The ending is ten characters long: the 11 ms round trip, then the three seconds that pass()
    // let go by.
    EXPECT_EQ(list[1].substr(list[1].size() - 10), " 11 ms 3 s") << list[1];
    EXPECT_EQ(console(s, "fly away"), (Lines{"unknown command"}));
    EXPECT_EQ(console(s, "kick Nobody"), (Lines{"no player Nobody"}));
    // The coordinates are well formed; the command fails because this server was given no journal
    // to look in.
    EXPECT_EQ(console(s, "history 1 2 3"), (Lines{"no edit journal"}));
    EXPECT_EQ(s.linesWith("command console: fly away"), 1u);
}

TEST(ServerCommands, ABanByNameHoldsForAPlayerWhoIsNotOnAndBanipForAnAddress) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    (void)heard(s, ada);
    // No player named Cy is on, so the ban is a bare entry in the list, checked when somebody
    // joins.
    EXPECT_EQ(console(s, "ban Cy griefing"), (Lines{"banned Cy"}));
    // Bans ignore case, both when a name is added a second time and when CY tries to join below.
    EXPECT_EQ(console(s, "ban cy"), (Lines{"cy is banned already"}));
    const PeerId cy = s.join("CY", "127.0.1.3");
    EXPECT_FALSE(s.welcomed(cy));
    EXPECT_EQ(shown(s, cy), "Banned");
    EXPECT_EQ(s.linesWith("refuse CY (127.0.1.3:"), 1u);
    EXPECT_EQ(console(s, "unban Cy"), (Lines{"unbanned Cy"}));
    // The same address as the refused CY, so it was the name that was banned and nothing else.
    EXPECT_TRUE(s.welcomed(s.join("Cy", "127.0.1.3")));

    // A ban of a player who is on ends its play.
    const PeerId bob = s.join("Bob", "127.0.1.2");
    (void)heard(s, ada);
    EXPECT_EQ(console(s, "ban Bob"), (Lines{"banned Bob"}));
    EXPECT_EQ(shown(s, bob), "Banned");
    EXPECT_EQ(heard(s, ada), (Lines{"* Bob was banned"}));

    EXPECT_EQ(console(s, "banip 127.0.1.5"), (Lines{"banned 127.0.1.5"}));
    // The name Eve is on no list here; the address alone keeps this player out.
    const PeerId eve = s.join("Eve", "127.0.1.5");
    EXPECT_FALSE(s.welcomed(eve));
    EXPECT_EQ(shown(s, eve), "Banned");
    EXPECT_EQ(console(s, "unbanip 127.0.1.5"), (Lines{"unbanned 127.0.1.5"}));
    EXPECT_TRUE(s.welcomed(s.join("Eve", "127.0.1.5")));
    // The server's own name is no player's.
    const PeerId fake = s.join("Server", "127.0.1.6");
    EXPECT_FALSE(s.welcomed(fake));
    EXPECT_EQ(shown(s, fake), "Name in use");
}

TEST(ServerCommands, ASwitchedOnAllowListLetsInOnlyItsNames) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    const PeerId bob = s.join("Bob", "127.0.1.2");
    // Ada has to be on the list before it is switched on, because switching it on also ends the
    // play of those already on who are not listed, as happens to Bob.
    EXPECT_EQ(console(s, "allow add ada"), (Lines{"ada is on the allow list"}));
    EXPECT_EQ(console(s, "allow on"), (Lines{"allow list on, 1 names"}));
    EXPECT_EQ(shown(s, bob), "Not on the allow list");
    // An empty text means that Ada was sent neither a refusal nor a closing and plays on.
    EXPECT_EQ(shown(s, ada), "");
    const PeerId cy = s.join("Cy", "127.0.1.3");
    EXPECT_FALSE(s.welcomed(cy));
    EXPECT_EQ(shown(s, cy), "Not on the allow list");
    EXPECT_EQ(console(s, "allow list"), (Lines{"allow list on: ada"}));
    EXPECT_EQ(console(s, "allow off"), (Lines{"allow list off"}));
    EXPECT_TRUE(s.welcomed(s.join("Cy", "127.0.1.3")));
    // Names can be taken off while the list is switched off; the switch and the names are kept
    // apart.
    EXPECT_EQ(console(s, "allow remove Ada"), (Lines{"Ada is off the allow list"}));
    EXPECT_EQ(console(s, "allow list"), (Lines{"allow list off: no names"}));
}

// Three wrong tries from an address are free. The third starts a wait of one second and the fourth
// one of two, and until the wait is over even the right password is answered with "Wrong
// password".
TEST(ServerCommands, WrongPasswordsFromOneAddressMakeTheNextTriesWait) {
    kw::ServerOptions options;
    options.password = "open sesame";
    FakeServer s(options);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(s, joinWithPassword(s, "Eve", "guess", "127.0.1.5")), "Wrong password");
    // The right one is not even tried for a second now; another address is not held up.
    EXPECT_EQ(shown(s, joinWithPassword(s, "Eve", "open sesame", "127.0.1.5")), "Wrong password");
    EXPECT_TRUE(s.welcomed(joinWithPassword(s, "Ada", "open sesame", "127.0.1.6")));
    s.pass(1000);
    // Getting in does not clear the count: the next wrong try from this address is treated as its
    // fourth, with the longer wait.
    EXPECT_TRUE(s.welcomed(joinWithPassword(s, "Eve", "open sesame", "127.0.1.5")));
    // A fourth wrong one waits two seconds.
    EXPECT_EQ(shown(s, joinWithPassword(s, "Max", "guess", "127.0.1.5")), "Wrong password");
    s.pass(1500);
    EXPECT_EQ(shown(s, joinWithPassword(s, "Max", "open sesame", "127.0.1.5")), "Wrong password");
    s.pass(600);
    // 2100 ms after the wrong try. The attempt made at 1500 ms did not start the wait anew, or
    // this one would still be refused.
    EXPECT_TRUE(s.welcomed(joinWithPassword(s, "Max", "open sesame", "127.0.1.5")));
    // One line in the log, although this address was made to wait twice.
    EXPECT_EQ(s.linesWith("refuse 127.0.1.5: wrong passwords, the next tries wait"), 1u);
}

TEST(ServerAccess, TheListsAreReadSkippingDamagedLinesAndWrittenOnEveryChange) {
    kwtest::ScratchDir dir;
    const std::string ops = "Ada\nnot a name\n\n# a note\nBOB\n";
    ASSERT_TRUE(kw::writeFile("ops.txt", ops.data(), ops.size()));
    const std::string bans = "127.0.0.300\nEve\n127.0.0.9\n";
    ASSERT_TRUE(kw::writeFile("bans.txt", bans.data(), bans.size()));
    Lines log;
    kw::ServerAccess a(".", [&](const std::string& l) { log.push_back(l); });
    a.load();
    EXPECT_TRUE(a.isOp("ada"));
    EXPECT_TRUE(a.isOp("Bob"));
    EXPECT_TRUE(a.isBanned("eve"));
    EXPECT_TRUE(a.isBannedAddress("127.0.0.9"));
    EXPECT_FALSE(a.allowListOn());
    EXPECT_EQ(log, (Lines{"start ops.txt line 2 skipped: not a name or address it takes",
                          "start bans.txt line 1 skipped: not a name or address it takes"}));

    EXPECT_TRUE(a.addBan("Max"));
    EXPECT_TRUE(a.removeOp("ADA"));
    EXPECT_TRUE(a.addAllowed("Cy"));
    EXPECT_TRUE(a.setAllowListOn(true));
    // A rewrite puts out the entries that were understood, so the damaged first line is gone. The
    // others keep their order and the new name comes last.
    EXPECT_EQ(textOf("bans.txt"), "Eve\n127.0.0.9\nMax\n");
    // With Ada removed, only BOB is left, spelled as in the file; the comment and the damaged line
    // are not carried over.
    EXPECT_EQ(textOf("ops.txt"), "BOB\n");
    EXPECT_EQ(textOf("allow.txt"), "Cy\n");
    // A second object on the same directory can know just what the first wrote, so this checks the
    // files and not the memory.
    kw::ServerAccess again(".", nullptr);
    again.load();
    EXPECT_TRUE(again.allowListOn());
    EXPECT_TRUE(again.allows("cy"));
    EXPECT_FALSE(again.allows("Eve"));
    EXPECT_TRUE(again.setAllowListOn(false));
    // The switch is kept as a file of its own, allow.on, apart from the names in allow.txt;
    // switching off removes it.
    EXPECT_FALSE(kw::fileExists("allow.on"));
    // False reports that there was nothing to change.
    EXPECT_FALSE(again.setAllowListOn(false)) << "off already";
}

}  // namespace
