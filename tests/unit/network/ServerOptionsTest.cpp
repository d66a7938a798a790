// The server's words: --world N hosts a saved slot, --slot N the same slot
// or a new world made there, and the two exclude each other; the console's
// FIFO, a command handed to a running server, and the words refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/ServerOptions.h"
#include "World/Terrain.h"

namespace {

// Builds the argument array as main would get it, with the program's name first. The name is
// inserted before the pointers are taken, since the insertion moves the strings and would leave
// earlier pointers dangling. words is a copy that lives until the parser returns.
bool parse(std::vector<std::string> words, kw::ServerCommand& out, std::string& error) {
    words.insert(words.begin(), "kwaderholm-server");
    std::vector<const char*> argv;
    argv.reserve(words.size());
    for (const std::string& w : words) argv.push_back(w.c_str());
    return kw::parseServerCommand(static_cast<int>(argv.size()), argv.data(), out, error);
}

TEST(ServerOptions, WordsThatChooseTheWorld) {
    // Slot 0 means that no slot was named and the world is made from source and seed. --world
    // leaves makeIfEmpty off and --slot turns it on. The words may come in either order, and of
    // two --slot words the last counts: 4, then 7, gives 7.
    const struct {
        std::vector<std::string> words;
        int32_t slot;
        bool makeIfEmpty;
        int32_t source;
    } cases[] = {
        {{"--source", "flat", "--seed", "9"}, 0, false, kw::TERRAIN_FLAT},
        {{"--world", "2"}, 2, false, kw::TERRAIN_NOISE},
        {{"--slot", "3"}, 3, true, kw::TERRAIN_NOISE},
        {{"--slot", "64", "--source", "pyramid", "--seed", "-5"}, 64, true, kw::TERRAIN_PYRAMID},
        {{"--source", "sphere", "--slot", "1"}, 1, true, kw::TERRAIN_SPHERE},
        {{"--slot", "4", "--slot", "7"}, 7, true, kw::TERRAIN_NOISE},
    };
    for (const auto& c : cases) {
        // New for each row, so that a value expected as the default cannot be left over from the
        // row before.
        kw::ServerCommand command;
        std::string error;
        ASSERT_TRUE(parse(c.words, command, error)) << c.words[0] << " " << c.words[1] << ": " << error;
        EXPECT_EQ(command.slot, c.slot) << c.words[0];
        EXPECT_EQ(command.makeIfEmpty, c.makeIfEmpty) << c.words[0];
        EXPECT_EQ(command.source, c.source) << c.words[0];
    }
    kw::ServerCommand seeded;
    std::string error;
    ASSERT_TRUE(parse({"--slot", "5", "--seed", "-5"}, seeded, error));
    // A value that begins with a dash is still read as the number after --seed, not as an option.
    EXPECT_EQ(seeded.seed, -5);
}

TEST(ServerOptions, WordsThatChooseNoWorld) {
    // 0 and 65 lie just outside the range, whose upper end, 64, is accepted in the test above.
    // "2x" shows that the whole word must be a number. --world and --slot exclude each other
    // whichever comes first.
    const struct {
        std::vector<std::string> words;
        const char* says;
    } cases[] = {
        {{"--slot", "0"}, "--slot needs a slot 1..64"},
        {{"--slot", "65"}, "--slot needs a slot 1..64"},
        {{"--slot", "2x"}, "--slot needs a slot 1..64"},
        {{"--slot"}, "--slot needs a slot 1..64"},
        {{"--world", "1", "--slot", "2"}, "--world and --slot exclude each other"},
        {{"--slot", "2", "--world", "1"}, "--world and --slot exclude each other"},
        {{"--world", "1", "--source", "flat"}, "--world and --source/--seed exclude each other"},
    };
    for (const auto& c : cases) {
        kw::ServerCommand command;
        std::string error;
        EXPECT_FALSE(parse(c.words, command, error)) << c.words[0];
        EXPECT_EQ(error, c.says) << c.words[0];
    }
}

TEST(ServerOptions, TheConsoleFifoAndACommandForARunningServer) {
    kw::ServerCommand fifo;
    std::string error;
    ASSERT_TRUE(parse({"--world", "3", "--console-fifo", "/run/kwaderholm-main/console"}, fifo, error)) << error;
    EXPECT_EQ(fifo.consoleFifo, "/run/kwaderholm-main/console");
    // The two FIFOs have fields of their own: one is for a server to read its console from, the
    // other for a run that hands over a command.
    EXPECT_TRUE(fifo.commandFifo.empty());

    // Everything after the FIFO is the command, whatever it looks like.
    kw::ServerCommand sent;
    ASSERT_TRUE(parse({"--command", "console", "kick", "Bob", "--port", "said", "so"}, sent, error)) << error;
    EXPECT_EQ(sent.commandFifo, "console");
    // The words are joined again with single spaces, and --port among them is not taken as an
    // option.
    EXPECT_EQ(sent.commandLine, "kick Bob --port said so");

    const struct {
        std::vector<std::string> words;
        const char* says;
    } refused[] = {
        {{"--console-fifo"}, "--console-fifo needs a path"},
        {{"--console-fifo", ""}, "--console-fifo needs a path"},
        {{"--command", "console"}, "--command needs a FIFO's path and a command"},
        {{"--command"}, "--command needs a FIFO's path and a command"},
        {{"--per-address", "0"}, "--per-address needs a number 1..1000"},
    };
    // The message is compared in full, as it is all the person at the command line gets to see.
    for (const auto& r : refused) {
        kw::ServerCommand command;
        EXPECT_FALSE(parse(r.words, command, error)) << r.says;
        EXPECT_EQ(error, r.says);
    }
}

TEST(ServerOptions, ManyPlayersBehindOneAddress) {
    kw::ServerCommand command;
    std::string error;
    ASSERT_TRUE(parse({"--per-address", "40"}, command, error)) << error;
    EXPECT_EQ(command.options.connectionsPerAddress, 40);
    EXPECT_EQ(command.options.newConnectionsPerMinute, 40);
    // Parsed into the same command, which still holds 40 from before. Both numbers come down, to 2
    // and 10, so the rate is worked out from the default and not from what the field held.
    ASSERT_TRUE(parse({"--per-address", "2"}, command, error)) << error;
    EXPECT_EQ(command.options.connectionsPerAddress, 2);
    EXPECT_EQ(command.options.newConnectionsPerMinute, 10) << "never fewer a minute than by default";
}

}  // namespace
