#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Files.h"
#include "Core/JoinSettings.h"
#include "support/TestSupport.h"

using namespace kw;

TEST(JoinSettings, EachLineIsReadOnItsOwn) {
    const std::string text =
        "address 127.0.1.5:4000\n"
        "name Ada\n"
        "server a.example:27360\r\n"
        "server b.example\n"
        "name Bob\tBob\n"           // unprintable: skipped, Ada stays
        "server a.example:27360\n"  // a repeat
        "server bad host\n"         // not an address
        "server c.example:0\n"      // no port 0
        "colour blue\n"             // unknown
        "address\n"                 // no value
        "name " +
        std::string(17, 'x') + "\n" +               // too long a name
        "server " + std::string(400, 'h') + "\n" +  // too long a line
        "server d.example:1";                       // no newline at the end
    const JoinSettings s = parseJoinSettings(text);
    EXPECT_EQ(s.address, "127.0.1.5:4000");
    EXPECT_EQ(s.name, "Ada");
    EXPECT_EQ(s.servers, (std::vector<std::string>{"a.example:27360", "b.example:27360", "d.example:1"}));
}

TEST(JoinSettings, AtMostEightServersMostRecentFirst) {
    JoinSettings s;
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(rememberServer(s, "host" + std::to_string(i)));
    EXPECT_EQ(s.servers.size(), 8u);
    EXPECT_EQ(s.servers.front(), "host10:27360");
    EXPECT_EQ(s.servers.back(), "host3:27360");
    EXPECT_TRUE(rememberServer(s, "host5:27360"));
    EXPECT_EQ(s.servers.front(), "host5:27360");
    EXPECT_EQ(s.servers.size(), 8u);
    EXPECT_FALSE(rememberServer(s, "no such:host"));
    std::string many;
    for (int i = 0; i < 12; ++i) many += "server s" + std::to_string(i) + "\n";
    EXPECT_EQ(parseJoinSettings(many).servers.size(), 8u);
}

// A server read without its port is written with it: a line that would then
// be too long to read again is not taken (the fuzzer found one lost so).
TEST(JoinSettings, AServerIsNeverLostByWritingItBack) {
    const std::string host(293 - 1, 'h');
    const std::string text = "server " + host + "a\nserver 127.0.0.1\n";
    const JoinSettings s = parseJoinSettings(text);
    ASSERT_EQ(s.servers, (std::vector<std::string>{"127.0.0.1:27360"}));
    EXPECT_EQ(parseJoinSettings(encodeJoinSettings(s)).servers, s.servers);
    JoinSettings typed;
    EXPECT_FALSE(rememberServer(typed, host + "a"));
    EXPECT_TRUE(typed.servers.empty());
}

TEST(JoinSettings, WrittenAndReadBackWithoutAPassword) {
    kwtest::ScratchDir scratch;
    JoinSettings s;
    s.address = "127.0.0.1:27361";
    s.name = "Ada";
    rememberServer(s, "127.0.0.1:27361");
    rememberServer(s, "lan-box");
    ASSERT_TRUE(storeJoinSettings(s));
    const std::vector<unsigned char> bytes = readWholeFile(JOIN_SETTINGS_FILE, 4096);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "address 127.0.0.1:27361\nname Ada\nserver lan-box:27360\nserver 127.0.0.1:27361\n");
    const JoinSettings back = loadJoinSettings();
    EXPECT_EQ(back.address, s.address);
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.servers, s.servers);
    removeFile(JOIN_SETTINGS_FILE);
    EXPECT_TRUE(loadJoinSettings().servers.empty());
}
