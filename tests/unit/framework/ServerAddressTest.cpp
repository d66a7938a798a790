// The ip word's address and the name word: what a player may write.
#include <gtest/gtest.h>

#include "Core/ServerAddress.h"

namespace {

// Without a colon the port is 27360; with one, a number from 1 to 65535 must follow. The value
// alone does not decide: 000004000 would be 4000, yet its nine digits are refused.
TEST(ServerAddress, HostAndPort) {
    const struct {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"127.0.0.1", true, "127.0.0.1", 27360},
        {"localhost:4000", true, "localhost", 4000},
        {"my-box.lan:1", true, "my-box.lan", 1},
        {"127.0.0.1:65535", true, "127.0.0.1", 65535},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {":4000", false, "", 0},
        {"", false, "", 0},
        {"host:12a", false, "", 0},
        {"host:000004000", false, "", 0},
        {"a b:4000", false, "", 0},
        {"host;rm -rf /", false, "", 0},
    };
    for (const auto& c : cases) {
        // Start values that no row expects, so a refused address can be shown to leave both
        // outputs untouched. The empty host and port 0 in the refused rows are never compared.
        std::string host = "unchanged";
        uint16_t port = 7;
        EXPECT_EQ(kw::parseServerAddress(c.text, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        } else {
            EXPECT_EQ(host, "unchanged") << c.text;
            EXPECT_EQ(port, 7) << c.text;
        }
    }
}

// A name has 1 to 16 characters. Spaces, dots, slashes, tabs and bytes beyond ASCII are refused.
TEST(ServerAddress, PlayerNames) {
    for (const char* ok : {"a", "Ada_1", "x-y", "ABCDEFGHIJKLMNOP"}) EXPECT_TRUE(kw::isValidPlayerName(ok)) << ok;
    for (const char* bad : {"", "ABCDEFGHIJKLMNOPQ", "a b", "\xc3\xa4", "a/b", "..", "tab\t"}) {
        EXPECT_FALSE(kw::isValidPlayerName(bad)) << bad;
    }
}

}  // namespace
