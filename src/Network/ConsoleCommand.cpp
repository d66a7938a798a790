/*
 * Turns one typed line into a checked command, or into an error text. parseConsoleCommand strips a
 * slash, refuses unprintable characters, splits the line into words and picks a branch by the
 * first word; the branches check word counts and arguments and fill a ConsoleCommand. Nothing is
 * carried out here and parsing checks nobody's rights: everyoneMayUse answers that separately for
 * a parsed kind.
 */
#include "Network/ConsoleCommand.h"

#include <vector>

#include "Core/ServerAddress.h"
#include "Network/AccessLists.h"

namespace kw {

namespace {

// Splits at runs of spaces. Tabs need no care, since printable has refused them before this runs.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The rest of the line after the first `count` words, as typed.
std::string restAfter(const std::string& line, size_t count) {
    size_t i = 0;
    for (size_t w = 0; w < count; ++w) {
        while (i < line.size() && line[i] == ' ') ++i;
        while (i < line.size() && line[i] != ' ') ++i;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    // i stops at line.size() at the latest, so substr gives an empty string rather than throwing
    // when nothing follows. For "kick Bob too  loud" and two words the result is "too  loud",
    // inner spaces kept.
    return line.substr(i);
}

// Bytes above 0x7F are refused whether char is signed or not: they are either negative, thus below
// 0x20, or greater than 0x7E.
bool printable(const std::string& s) {
    for (char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::optional<int32_t> number(const std::string& s, int32_t lo, int32_t hi) {
    // Nine characters at most keep stoi within int32_t: the largest value is 999999999.
    if (s.empty() || s.size() > 9) return std::nullopt;
    size_t i = s[0] == '-' ? 1 : 0;
    // A lone "-" has no digits after the sign and would make stoi throw.
    if (i == s.size() || s.find_first_not_of("0123456789", i) != std::string::npos) return std::nullopt;
    const int32_t v = std::stoi(s);
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

CommandParse fail(const char* usage) { return {std::nullopt, std::string("usage: ") + usage}; }
CommandParse ok(const ConsoleCommand& c) { return {c, ""}; }

}  // namespace

CommandParse parseConsoleCommand(const std::string& typed) {
    std::string line = typed;
    // One slash is dropped, so "/list" equals "list", while "//list" ends as an unknown command.
    if (!line.empty() && line[0] == '/') line.erase(0, 1);
    if (!printable(line)) return {std::nullopt, "unprintable characters"};
    const std::vector<std::string> w = wordsOf(line);
    if (w.empty()) return {std::nullopt, "unknown command"};
    const std::string& verb = w[0];
    ConsoleCommand c;
    // Shared by the commands whose one required argument is a player name. Where no reason is
    // allowed, a third word is an error; otherwise everything after the name becomes the text,
    // which may be empty.
    const auto named = [&](CommandKind kind, const char* usage, bool reason) -> CommandParse {
        if (w.size() < 2 || !isValidPlayerName(w[1]) || (!reason && w.size() > 2)) return fail(usage);
        c.kind = kind;
        c.name = w[1];
        if (reason) c.text = restAfter(line, 2);
        if (c.text.size() > MAX_COMMAND_TEXT_CHARS) return fail(usage);
        return ok(c);
    };
    const auto bare = [&](CommandKind kind, const char* usage) -> CommandParse {
        if (w.size() != 1) return fail(usage);
        c.kind = kind;
        return ok(c);
    };
    const auto address = [&](CommandKind kind, const char* usage) -> CommandParse {
        if (w.size() != 2 || !isIpv4Address(w[1])) return fail(usage);
        c.kind = kind;
        c.address = w[1];
        return ok(c);
    };
    if (verb == "help") return bare(CommandKind::Help, "help");
    if (verb == "list") return bare(CommandKind::List, "list");
    if (verb == "save") return bare(CommandKind::Save, "save");
    if (verb == "stop") return bare(CommandKind::Stop, "stop");
    if (verb == "say") {
        c.kind = CommandKind::Say;
        // Taken from the line rather than the words, so spacing inside the text survives; a bare
        // "say" gives an empty text and so the usage.
        c.text = restAfter(line, 1);
        if (c.text.empty() || c.text.size() > MAX_COMMAND_TEXT_CHARS) return fail("say TEXT");
        return ok(c);
    }
    if (verb == "kick") return named(CommandKind::Kick, "kick NAME [REASON]", true);
    if (verb == "ban") return named(CommandKind::Ban, "ban NAME [REASON]", true);
    if (verb == "unban") return named(CommandKind::Unban, "unban NAME", false);
    if (verb == "op") return named(CommandKind::Op, "op NAME", false);
    if (verb == "deop") return named(CommandKind::Deop, "deop NAME", false);
    if (verb == "banip") return address(CommandKind::BanIp, "banip ADDRESS");
    if (verb == "unbanip") return address(CommandKind::UnbanIp, "unbanip ADDRESS");
    if (verb == "allow") {
        const char* usage = "allow on|off|add NAME|remove NAME|list";
        if (w.size() == 2 && (w[1] == "on" || w[1] == "off" || w[1] == "list")) {
            c.kind = w[1] == "on"    ? CommandKind::AllowOn
                     : w[1] == "off" ? CommandKind::AllowOff
                                     : CommandKind::AllowList;
            return ok(c);
        }
        if (w.size() == 3 && (w[1] == "add" || w[1] == "remove") && isValidPlayerName(w[2])) {
            c.kind = w[1] == "add" ? CommandKind::AllowAdd : CommandKind::AllowRemove;
            c.name = w[2];
            return ok(c);
        }
        return fail(usage);
    }
    if (verb == "history") {
        const char* usage = "history X Y Z";
        if (w.size() != 4) return fail(usage);
        const auto x = number(w[1], 0, 255), y = number(w[2], 0, 63), z = number(w[3], 0, 255);
        if (!x || !y || !z) return fail(usage);
        c.kind = CommandKind::History;
        c.x = *x;
        c.y = *y;
        c.z = *z;
        return ok(c);
    }
    if (verb == "undo") {
        const char* usage = "undo NAME MINUTES";
        // The count is tested before w[2] is read; a short line gives no minutes and falls to the
        // usage. The upper bound is 14 * 24 * 60 = 20160 minutes, two weeks.
        const auto minutes = w.size() == 3 ? number(w[2], 1, 14 * 24 * 60) : std::nullopt;
        if (w.size() != 3 || !isValidPlayerName(w[1]) || !minutes) return fail(usage);
        c.kind = CommandKind::Undo;
        c.name = w[1];
        c.minutes = *minutes;
        return ok(c);
    }
    return {std::nullopt, "unknown command"};
}

bool everyoneMayUse(CommandKind kind) { return kind == CommandKind::Help || kind == CommandKind::List; }

// This text is separate from the usage strings in parseConsoleCommand, so a changed command needs
// both edited.
const char* consoleCommandHelp() {
    return "help | list | say TEXT | kick NAME [REASON] | ban NAME [REASON] | unban NAME | banip ADDRESS | "
           "unbanip ADDRESS | allow on|off|add NAME|remove NAME|list | op NAME | deop NAME | save | stop | "
           "history X Y Z | undo NAME MINUTES";
}

}  // namespace kw
