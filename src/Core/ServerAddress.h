// A server's address as a player writes it, and a player's name: pure
// checks of words that come from the command line.
#pragma once

#include <cstdint>
#include <string>

namespace kw {

// The port a server listens on unless told otherwise.
constexpr uint16_t DEFAULT_SERVER_PORT = 27360;
constexpr size_t MAX_PLAYER_NAME_CHARS = 16;

// "HOST" or "HOST:PORT" (PORT 1..65535); false for anything else, an empty
// host among it.
bool parseServerAddress(const std::string& text, std::string& host, uint16_t& port);

// 1 to 16 letters, digits, '_' and '-'.
bool isValidPlayerName(const std::string& name);

}  // namespace kw
