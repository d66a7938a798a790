/*
 * Turns the program's words into start-up settings. infoRequest only looks for the two words that
 * end the program early, while parseCommandLine fills the shared globals for window size, server
 * address and player name, and hands back the one message the menu needs. Both start at index 1,
 * past the program name, and neither changes argv.
 */
#include "Framework/CommandLine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Core/ServerAddress.h"
#include "Framework/AppGlobals.h"

namespace kw {

namespace {
// Non-numeric text reads as 0, like atoi; anything not positive leaves the size alone.
void setSize(const char* word, int32_t& size) {
    // Digits before other text still count: "640x" gives 640, while "x640" gives 0 and leaves size
    // as it was.
    long v = std::strtol(word, nullptr, 10);
    if (v > 0 && v <= INT32_MAX) size = static_cast<int32_t>(v);
}
}  // namespace

InfoRequest infoRequest(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return InfoRequest::Help;
        if (std::strcmp(argv[i], "--version") == 0) return InfoRequest::Version;
    }
    return InfoRequest::None;
}

std::string parseCommandLine(int argc, const char* const* argv) {
    std::string refused;
    std::strncpy(ip, "127.0.0.1", IP_CAPACITY - 1);
    ip[IP_CAPACITY - 1] = '\0';
    // The index moves one word at a time, never past a value, so "name fullscreen" both names the
    // player and sets fullscreen.
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(word, "scrW") == 0) {
            if (hasValue) setSize(argv[i + 1], scrW);
        } else if (std::strcmp(word, "scrH") == 0) {
            if (hasValue) setSize(argv[i + 1], scrH);
        } else if (std::strcmp(word, "ip") == 0) {
            if (hasValue) {
                std::strncpy(ip, argv[i + 1], IP_CAPACITY - 1);
                // strncpy writes no terminator when the text fills the space, so the last byte is
                // set by hand.
                ip[IP_CAPACITY - 1] = '\0';
                ipGiven = true;
            }
        } else if (std::strcmp(word, "name") == 0) {
            if (hasValue) {
                if (isValidPlayerName(argv[i + 1])) {
                    playerName = argv[i + 1];
                    nameGiven = true;
                } else {
                    std::printf("Name refused: use 1 to 16 letters, digits, _ or -; playing as %s\n",
                                playerName.c_str());
                    std::fflush(stdout);
                    // A later refusal replaces this text; a name accepted earlier stays in force
                    // and is the one shown.
                    refused = "Name refused: playing as " + playerName;
                }
            }
        } else if (std::strcmp(word, "fullscreen") == 0) {
            fullscreen = true;
        }
    }
    return refused;
}

}  // namespace kw
