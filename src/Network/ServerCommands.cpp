/*
 * Turns a parsed command into calls on the GameServer and its ServerAccess, and the outcome into
 * answer lines. Console text enters through runConsoleLine, which logs and parses it before
 * runServerCommand picks the action; the longer actions have helpers of their own. chatLines then
 * fits answers to the chat's length limit, and isoLocalTime stamps the history lines.
 */
#include "Network/ServerCommands.h"

#include <ctime>

#include "Network/GameServer.h"
#include "Network/LogText.h"
#include "Network/NetProtocol.h"
#include "Network/ServerAccess.h"
#include "World/BlockTable.h"
#include "World/JournalUndo.h"
#include "World/WorldSimulation.h"

namespace kw {

namespace {

std::string blockName(uint8_t value) {
    const char* name = blockRow(value).name;
    // The number is shown even without a name: a block 3 named stone reads "stone (3)", a nameless
    // 200 just "(200)".
    return (name && *name ? std::string(name) + " " : std::string()) + "(" + std::to_string(value) + ")";
}

// The journal keeps the server's own changes under no name.
std::string actorOf(const std::string& name) { return name == SERVER_ACTOR_NAME ? std::string() : name; }
// The reverse of actorOf, so a history line never shows an empty actor.
std::string shownActor(const std::string& actor) { return actor.empty() ? SERVER_ACTOR_NAME : actor; }

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

// The first line gives the count against the server's limit, then comes one line per player. A
// caller who is not trusted sees name and round trip, but neither the address nor the time
// connected.
std::vector<std::string> listPlayers(GameServer& server, bool trusted, uint32_t now) {
    const std::vector<RosterRow> rows = server.roster();
    std::vector<std::string> out{std::to_string(rows.size()) + " of " + std::to_string(server.settings().maxPlayers) +
                                 " players on"};
    for (const RosterRow& r : rows) {
        std::string line = r.name;
        // A row without an address is the host's, which has no round trip or connection time to
        // show.
        if (r.address.empty()) {
            line += " (host)";
        } else {
            if (trusted) line += " " + r.address;
            line += " " + std::to_string(r.roundTripMs) + " ms";
            // Whole seconds, rounded down: 61999 ms since connecting shows as 61 s. The unsigned
            // difference also holds across a wrap of the clock.
            if (trusted) line += " " + std::to_string((now - r.connectedAt) / 1000) + " s";
        }
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> history(GameServer& server, const ConsoleCommand& c) {
    WorldSimulation& world = server.world();
    // Checked before the query so that a world without a journal gets its own answer, distinct
    // from a cell that has no recorded changes.
    if (!world.hasJournal()) return {"no edit journal"};
    const std::vector<JournalRecord> records = world.cellHistory(BlockPos(c.x, c.y, c.z), HISTORY_LINES);
    const std::string cell = std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
    if (records.empty()) return {"no changes of " + cell + " in the journal"};
    std::vector<std::string> out{"last changes of " + cell + ", newest first:"};
    for (const JournalRecord& r : records) {
        out.push_back(isoLocalTime(r.timeMs) + " " + shownActor(r.player) + ": " + blockName(r.before) + " -> " +
                      blockName(r.after));
    }
    return out;
}

std::vector<std::string> undo(GameServer& server, const ConsoleCommand& c) {
    WorldSimulation& world = server.world();
    if (!world.hasJournal()) return {"no edit journal"};
    // actorOf maps the server's name to the empty one used in the journal, so the server's own
    // changes can be undone by name as well.
    const UndoPlan plan = world.undo(actorOf(c.name), c.minutes);
    const std::string said = std::to_string(plan.restored) + " cells restored, " + std::to_string(plan.left) +
                             " left as others changed them since";
    // The log gets the same counts as the answer, with the actor as it was typed and the minutes
    // asked for.
    server.logLine("undo " + c.name + " " + std::to_string(c.minutes) + " min: " + said);
    return {said};
}

// Handles the five allow list commands. Turning the list on or taking a name off can shut out
// someone who is playing, so those two are followed by enforceAllowList; turning it off or adding
// a name only widens access and needs no such step.
std::vector<std::string> allow(GameServer& server, const ConsoleCommand& c) {
    ServerAccess& lists = server.access();
    switch (c.kind) {
        case CommandKind::AllowOn:
            lists.setAllowListOn(true);
            // Must follow the switch, since allows() lets every name in while the list is off.
            server.enforceAllowList();
            return {"allow list on, " + std::to_string(lists.allowList().entries().size()) + " names"};
        case CommandKind::AllowOff: lists.setAllowListOn(false); return {"allow list off"};
        case CommandKind::AllowAdd:
            return {lists.addAllowed(c.name) ? c.name + " is on the allow list" : c.name + " is on it already"};
        case CommandKind::AllowRemove: {
            const bool removed = lists.removeAllowed(c.name);
            // Skipped when the name was not on the list, as nothing has changed for anyone.
            if (removed) server.enforceAllowList();
            return {removed ? c.name + " is off the allow list" : c.name + " is not on it"};
        }
        // Reached for AllowList, the one remaining kind that runServerCommand passes here.
        default: {
            const std::vector<std::string>& names = lists.allowList().entries();
            return {std::string("allow list ") + (lists.allowListOn() ? "on" : "off") + ": " +
                    (names.empty() ? std::string("no names") : joined(names))};
        }
    }
}

}  // namespace

// Milliseconds are dropped by the division, so 1999 formats as second 1. The zone is the server's
// local one.
std::string isoLocalTime(uint64_t wallMs) {
    const auto t = static_cast<std::time_t>(wallMs / 1000);
    std::tm local{};
    // Fills the caller's own struct, where localtime would return a static one shared between
    // calls.
    localtime_r(&t, &local);
    // The format gives 24 characters for a four-digit year, which fits with the terminator.
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local);
    return stamp;
}

// Runs one command and returns its answer. It does not check whether the caller may give it:
// trusted only changes what the player list shows, so permission must be settled before the call.
std::vector<std::string> runServerCommand(GameServer& server, const ConsoleCommand& c, bool trusted, uint32_t now) {
    ServerAccess& lists = server.access();
    switch (c.kind) {
        case CommandKind::Help: return {consoleCommandHelp()};
        case CommandKind::List: return listPlayers(server, trusted, now);
        case CommandKind::Say: server.announce(c.text); return {"said"};
        case CommandKind::Kick: return {server.kick(c.name, c.text) ? "kicked " + c.name : "no player " + c.name};
        case CommandKind::Ban: return {server.ban(c.name, c.text) ? "banned " + c.name : c.name + " is banned already"};
        case CommandKind::Unban:
            // Names and addresses share one ban list, so Unban and UnbanIp differ only in the
            // field they pass. The log line is written only when a ban was really removed.
            if (!lists.removeBan(c.name)) return {c.name + " is not banned"};
            server.logLine("ban lifted for " + c.name);
            return {"unbanned " + c.name};
        case CommandKind::BanIp:
            return {server.banAddress(c.address) ? "banned " + c.address : c.address + " is banned already"};
        case CommandKind::UnbanIp:
            if (!lists.removeBan(c.address)) return {c.address + " is not banned"};
            server.logLine("ban lifted for " + c.address);
            return {"unbanned " + c.address};
        case CommandKind::AllowOn:
        case CommandKind::AllowOff:
        case CommandKind::AllowAdd:
        case CommandKind::AllowRemove:
        case CommandKind::AllowList: return allow(server, c);
        case CommandKind::Op:
            return {lists.addOp(c.name) ? c.name + " is an operator" : c.name + " is an operator already"};
        case CommandKind::Deop:
            return {lists.removeOp(c.name) ? c.name + " is no operator now" : c.name + " is no operator"};
        case CommandKind::Save: return {server.saveNow(now) ? "saved" : "not saved: see the log"};
        case CommandKind::Stop: server.askToStop(); return {"stopping"};
        case CommandKind::History: return history(server, c);
        case CommandKind::Undo: return undo(server, c);
    }
    // Reached only by a kind that has no case above, which then gets no answer lines.
    return {};
}

std::vector<std::string> runConsoleLine(GameServer& server, const std::string& line, uint32_t now) {
    // Logged before parsing, so a mistyped line leaves a trace too.
    server.logLine("command console: " + printable(line, MAX_CHAT_CHARS));
    const CommandParse parsed = parseConsoleCommand(line);
    if (!parsed.command) return {parsed.error};
    return runServerCommand(server, *parsed.command, true, now);
}

// Splits each line on its own and never joins two. With a limit of 10, "hello brave world" becomes
// "hello", "brave" and "world", as no two of the words fit together.
std::vector<std::string> chatLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string rest = line;
        while (rest.size() > MAX_CHAT_CHARS) {
            // The search starts at the limit itself, so a space right after a full-length piece
            // still counts as a cut.
            size_t cut = rest.rfind(' ', MAX_CHAT_CHARS);
            // Without a usable space the word is cut hard at the limit. A space at position 0
            // counts as none, since cutting there would give an empty piece.
            if (cut == std::string::npos || cut == 0) cut = MAX_CHAT_CHARS;
            out.push_back(rest.substr(0, cut));
            // The space at the cut is dropped. cut is at least 1 here, so the rest shrinks on
            // every pass and the loop ends.
            rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
        }
        // An empty input line therefore yields no chat line.
        if (!rest.empty()) out.push_back(rest);
    }
    return out;
}

}  // namespace kw
