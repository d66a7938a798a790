// The server's command line: the console's FIFO, a command handed to a
// running server, and the words that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/ServerOptions.h"

namespace {

struct Parsed {
    bool ok;
    kw::ServerCommand command;
    std::string error;
};

Parsed parse(std::vector<const char*> words) {
    words.insert(words.begin(), "kwaderholm-server");
    Parsed p;
    p.ok = kw::parseServerCommand(static_cast<int>(words.size()), words.data(), p.command, p.error);
    return p;
}

TEST(ServerOptions, TheConsoleFifoAndACommandForARunningServer) {
    const Parsed fifo = parse({"--world", "3", "--console-fifo", "/run/kwaderholm-main/console"});
    ASSERT_TRUE(fifo.ok) << fifo.error;
    EXPECT_EQ(fifo.command.consoleFifo, "/run/kwaderholm-main/console");
    EXPECT_TRUE(fifo.command.commandFifo.empty());

    // Everything after the FIFO is the command, whatever it looks like.
    const Parsed sent = parse({"--command", "console", "kick", "Bob", "--port", "said", "so"});
    ASSERT_TRUE(sent.ok) << sent.error;
    EXPECT_EQ(sent.command.commandFifo, "console");
    EXPECT_EQ(sent.command.commandLine, "kick Bob --port said so");

    struct Refused {
        std::vector<const char*> words;
        const char* error;
    };
    const Refused refused[] = {
        {{"--console-fifo"}, "--console-fifo needs a path"},
        {{"--console-fifo", ""}, "--console-fifo needs a path"},
        {{"--command", "console"}, "--command needs a FIFO's path and a command"},
        {{"--command"}, "--command needs a FIFO's path and a command"},
    };
    for (const Refused& r : refused) {
        const Parsed p = parse(r.words);
        EXPECT_FALSE(p.ok) << r.error;
        EXPECT_EQ(p.error, r.error);
    }
}

}  // namespace
