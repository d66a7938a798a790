/*
 * Holds the player-facing help as two constant tables and builds the printed help from them.
 * controlsHelp and commandLineHelp return the tables by reference for any display to lay out;
 * helpText joins both into one string through appendTable, which aligns the columns.
 */
#include "Framework/HelpText.h"

#ifndef KW_VERSION
// Used only when the build defines no KW_VERSION of its own.
#define KW_VERSION "0.7.0"
#endif

namespace kw {

// The table is fixed text, so a changed default in KeyBindings.cpp must be repeated here by hand.
// The longest keys text has 12 glyphs, which fits the overlay's HELP_KEY_COLUMNS of 13.
const std::vector<HelpLine>& controlsHelp() {
    // Short enough for a 400 pixel wide window in the game's font.
    static const std::vector<HelpLine> LINES = {
        {"w s, Up Down", "walk, climb, drive"},
        {"a d", "step left, right"},
        {"Left Right", "turn"},
        {"mouse", "look around"},
        {"Shift", "sneak"},
        {"Space", "jump, leave cart"},
        {"f", "flying on, off"},
        {"left button", "dig, hit an animal"},
        {"right button", "put, open a door"},
        {"Enter, Bksp", "item picker"},
        {"p", "hide, show HUD"},
        {"o", "menu, saves world"},
        {"g h", "free, grab mouse"},
        {"t /, Tab", "chat, player list"},
        {"Escape", "pause, back, quit"},
        {"F1", "this help"},
        {"F2", "screenshot"},
        {"F11", "full screen"},
    };
    // The static table is built on the first call and lives until the program ends, so callers may
    // keep the reference.
    return LINES;
}

const std::vector<HelpLine>& commandLineHelp() {
    static const std::vector<HelpLine> LINES = {
        {"scrW N", "window width in pixels (default 800)"},
        {"scrH N", "window height in pixels (default 480)"},
        {"fullscreen", "start full screen"},
        {"ip HOST[:PORT]", "the server Connect joins (default 127.0.0.1, port 27360)"},
        {"name TEXT",
         "the name other players see: 1 to 16 letters, digits, _ or - (default: the one in name.settings)"},
        {"--help", "print this help and exit"},
        {"--version", "print the version and exit"},
    };
    return LINES;
}

std::string versionLine() { return std::string("kwaderholm ") + KW_VERSION; }

namespace {
void appendTable(std::string& out, const std::vector<HelpLine>& lines) {
    for (const HelpLine& l : lines) {
        std::string keys = l.keys;
        // Shorter keys are padded, so "scrW N" gets 14 spaces and its description starts after 23
        // characters; longer keys would stay whole and push their description right.
        if (keys.size() < 20) keys.resize(20, ' ');
        out += "  " + keys + " " + l.what + "\n";
    }
}
}  // namespace

std::string helpText() {
    std::string out =
        "Usage: kwaderholm [scrW N] [scrH N] [fullscreen] [ip HOST[:PORT]] [name TEXT] [--help] [--version]\n"
        "A first-person block-building game.\n\nCommand-line words:\n";
    appendTable(out, commandLineHelp());
    out += "\nKeys in play:\n";
    appendTable(out, controlsHelp());
    return out;
}

}  // namespace kw
