// What the Join screen remembers between games: the address and the name
// last used and the last servers joined, most recent first. A text file a
// player can read, `join.settings`, one `key value` a line:
//   address HOST[:PORT]   name NAME   server HOST:PORT (up to eight)
// Each line is read on its own: a line that is damaged, unknown, too long or
// not a valid address or name is skipped and the rest still counts.
// Passwords are never written here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kw {

inline constexpr const char* JOIN_SETTINGS_FILE = "join.settings";
constexpr size_t MAX_REMEMBERED_SERVERS = 8;
// More than this of a file is not read.
constexpr size_t JOIN_SETTINGS_MAX_BYTES = 16 * 1024;

struct JoinSettings {
    std::string address;               // empty: none remembered
    std::string name;                  // empty: none remembered
    std::vector<std::string> servers;  // "HOST:PORT", at most eight, no repeats
};

JoinSettings parseJoinSettings(const std::string& text);
std::string encodeJoinSettings(const JoinSettings& settings);
// Puts the server of address first among the remembered ones, as HOST:PORT,
// dropping an earlier mention of it and the ninth; false for an invalid address.
bool rememberServer(JoinSettings& settings, const std::string& address);

// From and to JOIN_SETTINGS_FILE in the working directory; a missing file is empty settings.
JoinSettings loadJoinSettings();
bool storeJoinSettings(const JoinSettings& settings);

}  // namespace kw
