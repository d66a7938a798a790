// The real kwaderholm-server program on loopback: it says when it listens,
// saves what its players built when it is stopped, and its players notice
// when it is killed or was never there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/Files.h"
#include "World/Terrain.h"
#include "network/NetTestSupport.h"
#include "support/TestSupport.h"

namespace {

using kwtest::pumpClients;
using kwtest::ServerProcess;

// Follows three edits from Ada through the server to Bob, then from the stopped server into its
// file, which is loaded afresh to see what really reached the disk.
TEST(ServerProcess, StoppedItSavesEveryAcceptedEditAndSaysSo) {
    kwtest::ScratchDir dir;
    const uint16_t port = kwtest::freeUdpPort();
    ServerProcess server(port, {"--source", "flat", "--seed", "1", "--name", "Test"});
    ASSERT_TRUE(server.waitForLine("Listening on port " + std::to_string(port))) << server.output;

    kw::NetClient ada(nullptr), bob(nullptr);
    ada.connect("127.0.0.1", port, "Ada", "", kwtest::nowMs());
    bob.connect("127.0.0.1", port, "Bob", "", kwtest::nowMs());
    ASSERT_TRUE(pumpClients(
        {&ada, &bob},
        [&] { return ada.phase() == kw::ClientPhase::Playing && bob.phase() == kw::ClientPhase::Playing; }, 10000));
    ada.sendPose(kw::Vec3(128.5f, 4.0f, 128.5f), 0, 0);
    // Runs its full 100 ms, as the condition is never true, so that the server knows where Ada
    // stands before she reaches out to build.
    pumpClients(
        {&ada, &bob}, [] { return false; }, 100);
    // Three blocks on the ground, seen by Bob: the server accepted them.
    for (int i = 0; i < 3; ++i) {
        kw::EditMessage put;
        put.kind = kw::EditKind::Put;
        put.x = static_cast<int16_t>(126 + 2 * i);
        put.y = 1;
        put.z = 131;
        put.face = kw::FACE_TOP;
        // Items 3, 4 and 5 become blocks 4, 5 and 6 at x = 126, 128 and 130. As each differs,
        // blocks saved in swapped cells would show.
        put.item = static_cast<uint8_t>(3 + i);
        ada.sendEdit(put);
    }
    ASSERT_TRUE(pumpClients(
        {&ada, &bob},
        [&] {
            const kw::Terrain& t = bob.world()->getTerrain();
            return t.getBlock(126, 2, 131) == 4 && t.getBlock(128, 2, 131) == 5 && t.getBlock(130, 2, 131) == 6;
        },
        5000));

    EXPECT_EQ(server.stop(SIGTERM), 0);
    // The players are pumped again only after the server has ended, so they read its goodbye from
    // what it had already sent. The reason must be that goodbye and not a lost connection.
    pumpClients(
        {&ada, &bob}, [&] { return ada.phase() == kw::ClientPhase::Ended && bob.phase() == kw::ClientPhase::Ended; },
        5000);
    EXPECT_EQ(ada.endReason(), "Server closed");
    EXPECT_EQ(bob.endReason(), "Server closed");
    while (!server.line().empty()) {}
    EXPECT_NE(server.output.find("join Ada"), std::string::npos) << server.output;
    EXPECT_NE(server.output.find("world saved"), std::string::npos) << server.output;

    auto saved = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0);  // 4 MiB: not on the stack
    // Loaded into an empty terrain, so the blocks found below can have come only from the file.
    saved->loadBlocks("World1.dump");
    EXPECT_EQ(saved->getBlock(126, 2, 131), 4);
    EXPECT_EQ(saved->getBlock(128, 2, 131), 5);
    EXPECT_EQ(saved->getBlock(130, 2, 131), 6);
    EXPECT_EQ(saved->getBlock(127, 1, 131), 1) << "the flat ground under them";
    EXPECT_FALSE(kw::fileExists("World2.dump")) << "the players wrote nothing";
}

// SIGKILL cannot be caught, so the server sends no goodbye, and its players have only its silence
// to go by.
TEST(ServerProcess, KilledItsPlayersSayTheConnectionWasLost) {
    kwtest::ScratchDir dir;
    const uint16_t port = kwtest::freeUdpPort();
    ServerProcess server(port, {"--source", "flat"});
    ASSERT_TRUE(server.waitForLine("Listening on port")) << server.output;
    kw::NetClient ada(nullptr), bob(nullptr);
    ada.connect("127.0.0.1", port, "Ada", "", kwtest::nowMs());
    bob.connect("127.0.0.1", port, "Bob", "", kwtest::nowMs());
    ASSERT_TRUE(pumpClients(
        {&ada, &bob},
        [&] { return ada.phase() == kw::ClientPhase::Playing && bob.phase() == kw::ClientPhase::Playing; }, 10000));
    server.stop(SIGKILL);
    const uint32_t killedAt = kwtest::nowMs();
    ASSERT_TRUE(pumpClients(
        {&ada, &bob}, [&] { return ada.phase() == kw::ClientPhase::Ended && bob.phase() == kw::ClientPhase::Ended; },
        12000));
    // The wait above allows 12 s but the limit is 10 s, so a player that notices late fails here
    // with the time it took. The unsigned difference stays right even if the clock wraps between
    // the two readings.
    EXPECT_LE(kwtest::nowMs() - killedAt, 10000u);
    EXPECT_EQ(ada.endReason(), "Connection lost");
    EXPECT_EQ(bob.endReason(), "Connection lost");
}

TEST(ServerProcess, ThePasswordComesFromTheEnvironmentAndIsNeverPrinted) {
    kwtest::ScratchDir dir;
    const uint16_t port = kwtest::freeUdpPort();
    // The password is handed over apart from the command line's words. It shares its first six
    // letters with the wrong one tried below, so a single search at the end covers both.
    ServerProcess server(port, {"--source", "flat"}, "hunter2");
    ASSERT_TRUE(server.waitForLine("Listening on port")) << server.output;
    kw::NetClient wrong(nullptr), right(nullptr);
    wrong.connect("127.0.0.1", port, "Eve", "hunter3", kwtest::nowMs());
    ASSERT_TRUE(pumpClients(
        {&wrong}, [&] { return wrong.phase() == kw::ClientPhase::Ended; }, 5000));
    EXPECT_EQ(wrong.endReason(), "Wrong password");
    right.connect("127.0.0.1", port, "Ada", "hunter2", kwtest::nowMs());
    ASSERT_TRUE(pumpClients(
        {&right}, [&] { return right.phase() == kw::ClientPhase::Playing; }, 10000));
    EXPECT_EQ(server.stop(SIGINT), 0);
    // The search for the password proves something only once the whole output has been read,
    // including what the server says while it stops.
    while (!server.line().empty()) {}
    EXPECT_NE(server.output.find("refuse Eve"), std::string::npos) << server.output;
    EXPECT_EQ(server.output.find("hunter"), std::string::npos) << server.output;
}

// No server is started, so nothing answers on the port and the client has to give up by itself.
TEST(ServerProcess, NobodyThereEndsTheAttemptWithinFiveSeconds) {
    const uint16_t port = kwtest::freeUdpPort();
    kw::NetClient c(nullptr);
    const uint32_t start = kwtest::nowMs();
    // The client gets the same start time that the check below measures from, so both count from
    // one moment.
    c.connect("127.0.0.1", port, "Ada", "", start);
    ASSERT_TRUE(pumpClients(
        {&c}, [&] { return c.phase() == kw::ClientPhase::Ended; }, 7000));
    // Half a second of slack on top of the five. The wait above is longer still, so a late end is
    // told apart from none at all.
    EXPECT_LE(kwtest::nowMs() - start, 5500u);
    EXPECT_EQ(c.endReason(), "Could not reach 127.0.0.1:" + std::to_string(port));
}

TEST(ServerProcess, WordsItRefuses) {
    // Each case is a set of words and a piece of the message that must refuse them, enough to show
    // which word was at fault.
    const struct {
        std::vector<std::string> words;
        const char* says;
    } cases[] = {
        {{"--world", "3"}, "no world in slot 3"},     {{"--max-players", "256"}, "--max-players"},
        {{"--source", "lava"}, "--source"},           {{"--frobnicate"}, "unknown word"},
        {{"--world", "1", "--seed", "4"}, "exclude"}, {{"--world", "1", "--slot", "2"}, "exclude"},
        {{"--slot", "65"}, "--slot needs a slot"},    {{"--per-address", "0"}, "--per-address"},
        {{"--per-address", "1001"}, "--per-address"},
    };
    for (const auto& c : cases) {
        // A new directory for each case, so no world lies in slot 3 for the first one and no case
        // finds files of another.
        kwtest::ScratchDir dir;
        std::string command = std::string(KW_SERVER_EXE) + " --port 1";
        for (const std::string& w : c.words) command += " " + w;
        // popen hands over standard output only, so standard error is joined to it to catch the
        // message wherever it is printed.
        command += " 2>&1";
        FILE* p = popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string text;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) text += buffer;
        // pclose waits for the program and returns its wait status, which WEXITSTATUS turns into
        // the exit code. Reading to the end first keeps the program from writing to a closed pipe.
        const int status = pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), 2) << command;
        EXPECT_NE(text.find(c.says), std::string::npos) << command << "\n" << text;
    }
    {
        // A password no game can send is refused at start (a server that
        // starts anyway is stopped after 5 s).
        kwtest::ScratchDir dir;
        // 65 characters are one more than the 64 allowed. If timeout has to stop the server it
        // exits with 124, so a server that starts anyway cannot pass the check for 2.
        const std::string command = "KWADERHOLM_PASSWORD=" + std::string(65, 'p') + " timeout 5 " + KW_SERVER_EXE +
                                    " --port " + std::to_string(kwtest::freeUdpPort()) + " --source flat 2>&1";
        FILE* p = popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string text;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) text += buffer;
        EXPECT_EQ(WEXITSTATUS(pclose(p)), 2) << text;
        EXPECT_NE(text.find("longer than 64 characters"), std::string::npos) << text;
    }
    // Standard error is not joined in here, so the help has to come on standard output, with
    // status 0 as it was asked for.
    FILE* p = popen((std::string(KW_SERVER_EXE) + " --help").c_str(), "r");
    std::string help;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) help += buffer;
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0);
    EXPECT_NE(help.find("KWADERHOLM_PASSWORD"), std::string::npos);
}

// The kill leaves no chance to save, so whatever the second start needs must be on disk by the
// time the first one says it listens.
TEST(ServerProcess, KilledBeforeItsFirstAutosaveItStartsAgainFromItsSlotWithItsSeed) {
    kwtest::ScratchDir dir;
    const uint16_t port = kwtest::freeUdpPort();
    {
        // The inner block ends this server's life before the next one takes the same port.
        ServerProcess first(port, {"--source", "noise", "--seed", "7"});
        ASSERT_TRUE(first.waitForLine("Listening on port")) << first.output;
        first.stop(SIGKILL);
    }
    ASSERT_TRUE(kw::fileExists("World1.dump"));
    ASSERT_TRUE(kw::fileExists("World1.dump.origin"));
    // The seed is not given again, and --world refuses it beside itself, so it has to come from
    // the slot's files.
    ServerProcess again(port, {"--world", "1"});
    ASSERT_TRUE(again.waitForLine("Listening on port")) << again.output;
    kw::NetClient ada(nullptr);
    ada.connect("127.0.0.1", port, "Ada", "", kwtest::nowMs());
    ASSERT_TRUE(pumpClients(
        {&ada}, [&] { return ada.phase() == kw::ClientPhase::Playing; }, 10000));
    // The grid alone is 4,194,304 bytes unpacked, some two hundred times this limit.
    EXPECT_LT(ada.bytesIn(), 20000u) << "the seed and the herd, not the grid";
}

// A service starts the server with the same words every time: --slot makes
// the world on the first start and hosts that same world after it.
TEST(ServerProcess, StartedAgainWithTheSameSlotItHostsTheSameWorld) {
    kwtest::ScratchDir dir;
    const uint16_t port = kwtest::freeUdpPort();
    // Both starts use this one list, so nothing in the words tells the second start from the
    // first.
    const std::vector<std::string> words = {"--slot", "5", "--source", "flat", "--seed", "1"};
    {
        ServerProcess first(port, words);
        // The waits keep the order of the lines: the new world is saved before the server listens.
        ASSERT_TRUE(first.waitForLine("new world saved in slot 5")) << first.output;
        ASSERT_TRUE(first.waitForLine("Listening on port")) << first.output;
        kw::NetClient ada(nullptr);
        ada.connect("127.0.0.1", port, "Ada", "", kwtest::nowMs());
        ASSERT_TRUE(pumpClients(
            {&ada}, [&] { return ada.phase() == kw::ClientPhase::Playing; }, 10000));
        ada.sendPose(kw::Vec3(128.5f, 4.0f, 128.5f), 0, 0);
        pumpClients(
            {&ada}, [] { return false; }, 100);
        kw::EditMessage put;
        put.kind = kw::EditKind::Put;
        put.x = 129;
        put.y = 1;
        put.z = 128;
        put.face = kw::FACE_TOP;
        // Item 7 becomes block 8, on top of the ground cell at y = 1 and so at y = 2. That is the
        // block Bob looks for after the restart.
        put.item = 7;
        ada.sendEdit(put);
        ASSERT_TRUE(pumpClients(
            {&ada}, [&] { return ada.world()->getTerrain().getBlock(129, 2, 128) == 8; }, 5000));
        EXPECT_EQ(first.stop(SIGTERM), 0);
    }
    // The slot's number is in the file's name, and slot 1, used when no slot is named, stays
    // empty.
    ASSERT_TRUE(kw::fileExists("World5.dump"));
    EXPECT_FALSE(kw::fileExists("World1.dump"));
    ServerProcess again(port, words);
    ASSERT_TRUE(again.waitForLine("Listening on port")) << again.output;
    // The first server saved as it stopped, so no edits are left to replay. This line and the one
    // for a new world come before the listening line, so the output read so far is enough for both
    // checks.
    EXPECT_NE(again.output.find("replay 0 edits"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("new world saved"), std::string::npos) << again.output;
    kw::NetClient bob(nullptr);
    bob.connect("127.0.0.1", port, "Bob", "", kwtest::nowMs());
    ASSERT_TRUE(pumpClients(
        {&bob}, [&] { return bob.phase() == kw::ClientPhase::Playing; }, 10000));
    EXPECT_EQ(bob.world()->getTerrain().getBlock(129, 2, 128), 8) << "the block built before the restart";
    EXPECT_FALSE(kw::fileExists("World6.dump"));
    EXPECT_FALSE(kw::fileExists("World1.dump"));
}

TEST(ServerProcess, AFailedSaveAtStopLeavesTheStatusNonZeroAndSaysSoOnce) {
    kwtest::ScratchDir dir;
    // A directory where the entity file must go, with something in it.
    std::filesystem::create_directories("World1.dump.entities/in-the-way");
    const uint16_t port = kwtest::freeUdpPort();
    ServerProcess server(port, {"--source", "flat"});
    ASSERT_TRUE(server.waitForLine("Listening on port")) << server.output;
    EXPECT_EQ(server.stop(SIGTERM), 1);
    while (!server.line().empty()) {}
    // Only what follows the stop counts, so an earlier complaint about the same blocked file is
    // not included. Without a stop line find returns npos and substr throws, which fails the test.
    const std::string afterStop = server.output.substr(server.output.find(" stop\n"));
    size_t lines = 0;
    // Each search begins one character past the last match, so every message is counted once and
    // the loop ends at npos.
    for (size_t at = afterStop.find("World not saved"); at != std::string::npos;
         at = afterStop.find("World not saved", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << server.output;
    // The space in front and the word save show that the failure is an entry in the log, with the
    // time before it, and not a bare message.
    EXPECT_NE(afterStop.find(" save World not saved: could not write World1.dump's entities"), std::string::npos)
        << "with the log's time: " << server.output;
}

}  // namespace
