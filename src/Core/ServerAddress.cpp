/*
 * Checks an address and a player name character by character against a fixed ASCII set, with no
 * lookup and no state kept between calls.
 */
#include "Core/ServerAddress.h"

namespace kw {

bool parseServerAddress(const std::string& text, std::string& host, uint16_t& port) {
    // The last colon splits, so "a:b:80" gives the name "a:b", which the character check below
    // refuses.
    const size_t colon = text.rfind(':');
    std::string name = text;
    uint32_t number = DEFAULT_SERVER_PORT;
    if (colon != std::string::npos) {
        name = text.substr(0, colon);
        const std::string digits = text.substr(colon + 1);
        // Five digits at most keep the sum under 100000, so number cannot wrap before the range
        // check; "00080" still reads as 80.
        if (digits.empty() || digits.size() > 5) return false;
        number = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            number = number * 10 + static_cast<uint32_t>(c - '0');
        }
        if (number < 1 || number > 65535) return false;
    }
    if (name.empty()) return false;
    for (char c : name) {
        // Host names and IPv4 addresses: nothing else reaches the resolver.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    // Written only after the checks have passed, so a refusal leaves the caller's host and port
    // untouched.
    host = name;
    port = static_cast<uint16_t>(number);
    return true;
}

bool isValidPlayerName(const std::string& name) {
    if (name.empty() || name.size() > MAX_PLAYER_NAME_CHARS) return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace kw
