// The operator's commands, one a line, as typed at the server's console or
// (with a leading '/') in the chat line: the words checked and turned into a
// command, or a line that says how the command is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kw {

enum class CommandKind {
    Help,
    List,
    Say,
    Kick,
    Ban,
    Unban,
    BanIp,
    UnbanIp,
    AllowOn,
    AllowOff,
    AllowAdd,
    AllowRemove,
    AllowList,
    Op,
    Deop,
    Save,
    Stop,
    History,
    Undo,
};

// Texts given with a command (what say says, a kick's reason) are at most this long.
constexpr size_t MAX_COMMAND_TEXT_CHARS = 100;

struct ConsoleCommand {
    CommandKind kind = CommandKind::Help;
    std::string name;     // the player (kick, ban, unban, allow add/remove, op, deop, undo)
    std::string text;     // say's text, a kick's or ban's reason (may be empty)
    std::string address;  // banip, unbanip
    int32_t x = 0, y = 0, z = 0;
    int32_t minutes = 0;
};

struct CommandParse {
    std::optional<ConsoleCommand> command;
    std::string error;  // when there is no command: the usage, or "unknown command"
};

CommandParse parseConsoleCommand(const std::string& line);
// Every player may ask for help and the list; the rest is for operators.
bool everyoneMayUse(CommandKind kind);
// The help: one line per command.
const char* consoleCommandHelp();

}  // namespace kw
