/*
 * Reads the server's command line into a ServerCommand and holds the usage text that describes it.
 * parseServerCommand sets the defaults, then walks the words once, each option checking and
 * consuming its own value through the helpers here. The first mistake ends the parse with a
 * message in error. Rules between options are checked where they meet, or after the loop when the
 * order of the words must not matter.
 */
#include "Network/ServerOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "World/Terrain.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

// A whole decimal number in [low, high], nothing else in the word.
bool wholeNumber(const char* text, long low, long high, long& out) {
    // text is null when the option was the last word, so a missing value fails like a malformed
    // one.
    if (!text || !*text) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old value would reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // *end catches trailing text: "80x" stops at the x and fails.
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

// Returns false so that a caller can set the message and leave in one statement.
bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

struct SourceName {
    const char* name;
    int32_t source;
};

// The usage text and the --source error spell these names out again, so a new terrain has to be
// added in all three places.
constexpr SourceName SOURCES[] = {{"noise", TERRAIN_NOISE},
                                  {"random", TERRAIN_RANDOM},
                                  {"flat", TERRAIN_FLAT},
                                  {"sphere", TERRAIN_SPHERE},
                                  {"pyramid", TERRAIN_PYRAMID}};

}  // namespace

// Ranges and defaults are plain text here and do not follow the constants or the option defaults;
// change them together.
const char* serverUsage() {
    return "usage: kwaderholm-server [--port N] [--world N | [--slot N] --source noise|random|flat|sphere|pyramid\n"
           "                         [--seed S]] [--max-players N] [--per-address N] [--name TEXT] [--journal-days N]\n"
           "                         [--journal-mb N] [--console-fifo PATH] [--help]\n"
           "       kwaderholm-server --command PATH COMMAND...\n"
           "  --port N          UDP port to listen on (default 27360)\n"
           "  --world N         host the saved world of slot N (1..64), written back to it\n"
           "  --slot N          host the world of slot N (1..64); an empty slot gets a new one\n"
           "  --source NAME     host a new world of this terrain (default noise)\n"
           "  --seed S          the new world's seed (default: the clock)\n"
           "  --max-players N   at most N players at once (1..255, default 16)\n"
           "  --per-address N   connections one address may hold at once (1..1000, default 4),\n"
           "                    and open in a minute (10, or N when more)\n"
           "  --name TEXT       the server's name, shown to players\n"
           "  --journal-days N  keep the edit journal's records N days (1..3650, default 14)\n"
           "  --journal-mb N    keep at most N MiB of the edit journal (1..4096, default 64)\n"
           "  --console-fifo PATH  read commands from this FIFO too (made when missing)\n"
           "  --command PATH COMMAND...  hand one command to the server reading the FIFO at PATH\n"
           "Commands (on standard input, one a line): type help.\n"
           "The password, if any, comes from the environment variable KWADERHOLM_PASSWORD.\n";
}

// On false, error says why and out may be partly filled, so it should not be used. An option given
// twice normally takes its last value.
bool parseServerCommand(int argc, const char* const* argv, ServerCommand& out, std::string& error) {
    // Clears whatever the caller left in out, so the result depends on the arguments, the defaults
    // and the clock alone.
    out = ServerCommand{};
    out.source = TERRAIN_NOISE;
    out.seed = static_cast<int32_t>(std::time(nullptr));
    bool sourceGiven = false, seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Null at the last word; each option that needs a value has to test for that.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        if (word == "--help") {
            // Parsing goes on after --help, so a later mistake still makes the call fail.
            out.help = true;
        } else if (word == "--port") {
            if (!wholeNumber(value, 1, 65535, n)) return fail(error, "--port needs a number 1..65535");
            out.options.port = static_cast<uint16_t>(n);
            ++i;
        } else if (word == "--world") {
            if (!wholeNumber(value, 1, MAX_WORLD_SLOTS, n)) return fail(error, "--world needs a slot 1..64");
            // makeIfEmpty doubles as the mark that --slot was seen, as no other option sets it.
            if (out.makeIfEmpty) return fail(error, "--world and --slot exclude each other");
            out.slot = static_cast<int32_t>(n);
            ++i;
        } else if (word == "--slot") {
            if (!wholeNumber(value, 1, MAX_WORLD_SLOTS, n)) return fail(error, "--slot needs a slot 1..64");
            // A slot without makeIfEmpty can only have come from --world. Together with the check
            // under --world, this refuses the pair in either order.
            if (out.slot > 0 && !out.makeIfEmpty) return fail(error, "--world and --slot exclude each other");
            out.slot = static_cast<int32_t>(n);
            out.makeIfEmpty = true;
            ++i;
        } else if (word == "--source") {
            bool known = false;
            for (const SourceName& s : SOURCES) {
                // A missing value matches no name and so ends in the error below.
                if (value && std::strcmp(value, s.name) == 0) {
                    out.source = s.source;
                    known = true;
                }
            }
            if (!known) return fail(error, "--source needs one of noise, random, flat, sphere, pyramid");
            sourceGiven = true;
            ++i;
        } else if (word == "--seed") {
            if (!wholeNumber(value, INT32_MIN, INT32_MAX, n)) return fail(error, "--seed needs a whole number");
            out.seed = static_cast<int32_t>(n);
            seedGiven = true;
            ++i;
        } else if (word == "--max-players") {
            if (!wholeNumber(value, 1, MAX_PLAYERS_LIMIT, n)) return fail(error, "--max-players needs a number 1..255");
            out.options.maxPlayers = static_cast<int32_t>(n);
            ++i;
        } else if (word == "--per-address") {
            if (!wholeNumber(value, 1, 1000, n)) return fail(error, "--per-address needs a number 1..1000");
            // Many players behind one address (a school, a LAN party) join at once.
            out.options.connectionsPerAddress = static_cast<int32_t>(n);
            // Raised when needed but never lowered: from a start of 10, N = 4 leaves 10 and N = 50
            // gives 50. Otherwise the limit per minute would keep out connections that the limit
            // per address allows.
            out.options.newConnectionsPerMinute =
                std::max<int32_t>(out.options.newConnectionsPerMinute, static_cast<int32_t>(n));
            ++i;
        } else if (word == "--journal-days") {
            if (!wholeNumber(value, 1, 3650, n)) return fail(error, "--journal-days needs a number 1..3650");
            out.journalDays = static_cast<int32_t>(n);
            ++i;
        } else if (word == "--journal-mb") {
            if (!wholeNumber(value, 1, 4096, n)) return fail(error, "--journal-mb needs a number 1..4096");
            out.journalMb = static_cast<int32_t>(n);
            ++i;
        } else if (word == "--console-fifo") {
            if (!value || !*value) return fail(error, "--console-fifo needs a path");
            out.consoleFifo = value;
            ++i;
        } else if (word == "--command") {
            // i + 2 is the first word of the command, so the path alone is not enough.
            if (!value || !*value || i + 2 >= argc) return fail(error, "--command needs a FIFO's path and a command");
            out.commandFifo = value;
            // The rest is the command, as the console would read it.
            for (int k = i + 2; k < argc; ++k) out.commandLine += (k > i + 2 ? " " : "") + std::string(argv[k]);
            // Everything after the path belongs to the command, even words that look like options.
            // For "--command /tmp/f say hi" the line becomes "say hi".
            break;
        } else if (word == "--name") {
            if (!value || !*value) return fail(error, "--name needs a text");
            out.options.name = value;
            ++i;
        } else {
            return fail(error, "unknown word " + word);
        }
    }
    // Checked after the loop because --source or --seed may stand before or after --world. With
    // --slot they are allowed, as they describe the world made when the slot is empty.
    if (out.slot > 0 && !out.makeIfEmpty && (sourceGiven || seedGiven))
        return fail(error, "--world and --source/--seed exclude each other");
    return true;
}

}  // namespace kw
