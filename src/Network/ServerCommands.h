// What the server's commands do, wherever they were typed: at the console
// (standard input, the command FIFO) or by an operator in the chat line.
// Each command acts on the GameServer through its public face and returns
// its answer as lines. Who may give which command is the caller's to decide
// (GameServer for the chat, the console may give all).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Network/ConsoleCommand.h"

namespace kw {

class GameServer;

// How many changes of a cell history shows.
constexpr size_t HISTORY_LINES = 10;

// trusted: the console, the host or an operator (the list shows addresses).
std::vector<std::string> runServerCommand(GameServer& server, const ConsoleCommand& command, bool trusted,
                                          uint32_t now);
// A line typed at the console: logged, parsed, run; a line that is no
// command is answered with how commands are written.
std::vector<std::string> runConsoleLine(GameServer& server, const std::string& line, uint32_t now);
// The lines cut at spaces into chat lines of at most MAX_CHAT_CHARS.
std::vector<std::string> chatLines(const std::vector<std::string>& lines);
// A wall clock time (ms since 1970) in local ISO 8601 ("2027-01-01T04:05:06+0100").
std::string isoLocalTime(uint64_t wallMs);

}  // namespace kw
