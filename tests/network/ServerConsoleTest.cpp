// The real kwaderholm-server's console: commands typed on its standard
// input and handed in through its FIFO by `--command`, answered on its
// standard output while its players play on loopback.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "World/Terrain.h"
#include "network/NetTestSupport.h"
#include "support/TestSupport.h"

namespace {

using kwtest::pumpClients;
using kwtest::ServerProcess;

// `kwaderholm-server --command PATH WORDS`: its exit status; what it said goes to said.
int command(const std::string& words, std::string& said) {
    // Only standard error goes to said.txt, in the working directory. The shell splits words at
    // its spaces, so "console say mind the gap" arrives as the FIFO's path and five words after
    // it. The redirect empties the file each time, so said never holds an earlier call's message.
    const int status = std::system((std::string(KW_SERVER_EXE) + " --command " + words + " 2>said.txt").c_str());
    const std::vector<unsigned char> bytes = kw::readWholeFile("said.txt", 4096);
    said.assign(bytes.begin(), bytes.end());
    // WEXITSTATUS means something only after a normal exit. The -1 for the other case matches
    // neither the 0 nor the 1 that the test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One server lives through the whole session, and the steps lean on each other: the undo needs
// Ada's three puts, and the checks of the log at the end need the output read to its end.
TEST(ServerConsole, CommandsOnStandardInputAndTheFifoActWhileThePlayersPlay) {
    kwtest::ScratchDir dir;
    const uint16_t port = kwtest::freeUdpPort();
    ServerProcess server(port, {"--source", "flat", "--seed", "1", "--console-fifo", "console"}, nullptr, true);
    ASSERT_TRUE(server.waitForLine("Listening on port " + std::to_string(port))) << server.output;

    kw::NetClient ada(nullptr), bob(nullptr);
    ada.connect("127.0.0.1", port, "Ada", "", kwtest::nowMs());
    bob.connect("127.0.0.1", port, "Bob", "", kwtest::nowMs());
    ASSERT_TRUE(pumpClients(
        {&ada, &bob}, [&] { return kwtest::playing(ada) && kwtest::playing(bob); }, 10000));
    ada.sendPose(kw::Vec3(128.5f, 4.0f, 128.5f), 0, 0);
    // The condition is never true, so this pumps for the full 100 ms, time for Ada's pose to reach
    // the server before the edits that she makes from there.
    pumpClients(
        {&ada, &bob}, [] { return false; }, 100);
    for (int i = 0; i < 3; ++i) {
        kw::EditMessage put;
        put.kind = kw::EditKind::Put;
        // The three x are 126, 128 and 130. Each put names the top face of the ground cell at y =
        // 1, so the block lands at y = 2, and item 3 shows up there as block 4.
        put.x = static_cast<int16_t>(126 + 2 * i);
        put.y = 1;
        put.z = 131;
        put.face = kw::FACE_TOP;
        put.item = 3;
        ada.sendEdit(put);
    }
    // Looks at Bob's copy of the world, which learns of Ada's edits through the server. The same
    // check with air serves after the undo.
    const auto built = [&](uint8_t v) {
        const kw::Terrain& t = bob.world()->getTerrain();
        return t.getBlock(126, 2, 131) == v && t.getBlock(128, 2, 131) == v && t.getBlock(130, 2, 131) == v;
    };
    ASSERT_TRUE(pumpClients(
        {&ada, &bob}, [&] { return built(4); }, 5000));

    // Standard input at its end is no reason to stop: a service has none.
    server.type("list");
    ASSERT_TRUE(server.waitForLine("2 of 16 players on")) << server.output;
    const std::string adaLine = server.line();
    // rfind from position 0 can match only at the start, so this tests a prefix. Her port follows
    // the colon and differs from run to run.
    EXPECT_EQ(adaLine.rfind("Ada 127.0.0.1:", 0), 0u) << adaLine;
    EXPECT_NE(adaLine.find(" ms "), std::string::npos) << adaLine;
    server.type("history 128 2 131");
    ASSERT_TRUE(server.waitForLine("last changes of 128 2 131, newest first:")) << server.output;
    const std::string change = server.line();
    EXPECT_NE(change.find(" Ada: Air (0) -> Cobblestone (4)\n"), std::string::npos) << change;
    // The name is typed in lower case and still finds Ada. The 5 is in minutes, and her three puts
    // are only seconds old, so all of them fall within it.
    server.type("undo ada 5");
    ASSERT_TRUE(server.waitForLine("3 cells restored, 0 left as others changed them since")) << server.output;
    // Every player sees the cells back at once.
    EXPECT_TRUE(pumpClients(
        {&ada, &bob}, [&] { return built(kw::BLOCK_AIR); }, 2000));
    server.type("ban Cy being rude");
    ASSERT_TRUE(server.waitForLine("banned Cy")) << server.output;
    server.type("kick Bob take a break");
    ASSERT_TRUE(server.waitForLine("kicked Bob")) << server.output;
    EXPECT_TRUE(pumpClients(
        {&ada, &bob}, [&] { return bob.phase() == kw::ClientPhase::Ended; }, 3000));
    EXPECT_EQ(bob.endReason(), "Kicked: take a break");
    // The players' commands above were typed; from here on the server has no standard input left
    // and must still obey the FIFO.
    server.endInput();

    std::string said;
    // Status 0 only tells that the command was handed over. What came of it appears on the
    // server's own output, so each call is followed by a look there.
    EXPECT_EQ(command("console say mind the gap", said), 0) << said;
    ASSERT_TRUE(server.waitForLine("chat * mind the gap")) << server.output;
    EXPECT_EQ(command("console save", said), 0) << said;
    ASSERT_TRUE(server.waitForLine("saved")) << server.output;
    EXPECT_EQ(command("console stop", said), 0) << said;
    EXPECT_EQ(server.stop(0), 0) << "ends by itself after stop";
    // Reads until nothing is left, so that server.output holds the whole log for the searches
    // below.
    while (!server.line().empty()) {}
    const std::vector<unsigned char> bans = kw::readWholeFile("bans.txt", 4096);
    EXPECT_EQ(std::string(bans.begin(), bans.end()), "Cy\n");
    // Each log line: the local time in ISO 8601, its event word, what happened.
    const std::regex logLine(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d{4} (start|join|leave|refuse|chat|command|kick|ban|undo|save|replay|stop)( .*)?)");
    for (const char* part : {" join Ada", " command console: list", " ban Cy", " save world saved", " stop"}) {
        const size_t at = server.output.find(part);
        ASSERT_NE(at, std::string::npos) << part << server.output;
        // Widens the match to its whole line. On the very first line rfind returns npos, and npos
        // + 1 wraps to 0, the start of the output.
        const size_t start = server.output.rfind('\n', at) + 1;
        const std::string l = server.output.substr(start, server.output.find('\n', at) - start);
        EXPECT_TRUE(std::regex_match(l, logLine)) << l;
    }
    EXPECT_NE(server.output.find(" command console: undo ada 5\n"), std::string::npos) << server.output;
    EXPECT_NE(server.output.find(" undo ada 5 min: 3 cells restored"), std::string::npos) << server.output;
    EXPECT_NE(server.output.find(" kick Bob (127.0.0.1:"), std::string::npos) << server.output;
    EXPECT_NE(server.output.find(" stop\n"), std::string::npos) << server.output;

    // Nobody reads the FIFO now.
    EXPECT_EQ(command("console list", said), 1);
    EXPECT_NE(said.find("no server reads console"), std::string::npos) << said;
    // A path with no FIFO gets a different message from a FIFO that has lost its reader, though
    // both end with status 1.
    EXPECT_EQ(command("nowhere list", said), 1);
    EXPECT_NE(said.find("nowhere is no command FIFO"), std::string::npos) << said;
}

}  // namespace
