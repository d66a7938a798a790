#include "Framework/HelpText.h"

#ifndef KW_VERSION
#define KW_VERSION "0.7.0"
#endif

namespace kw {

const std::vector<HelpLine>& controlsHelp() {
    static const std::vector<HelpLine> LINES = {
        {"w / Up, s / Down", "walk forward / back; climb a ladder; drive the cart"},
        {"a, d", "step left / right"},
        {"Left, Right", "turn"},
        {"mouse", "look around"},
        {"Shift (held)", "sneak: slower, never off an edge"},
        {"Space", "jump; leave the cart"},
        {"f", "flying on / off"},
        {"left button", "dig, or hit an animal"},
        {"right button", "put the held item; open / close a door"},
        {"Enter, Backspace", "item picker"},
        {"p", "hide / show the HUD"},
        {"o", "in-game menu (the world is saved first)"},
        {"g / h", "release / grab the mouse"},
        {"Escape", "quit (the world is saved)"},
        {"F1", "show / hide this help"},
        {"F2", "screenshot into screenshots/"},
        {"F11", "window / full screen"},
    };
    return LINES;
}

const std::vector<HelpLine>& commandLineHelp() {
    static const std::vector<HelpLine> LINES = {
        {"scrW N", "window width in pixels (default 800)"},
        {"scrH N", "window height in pixels (default 480)"},
        {"fullscreen", "start full screen"},
        {"ip HOST[:PORT]", "the server Connect joins (default 127.0.0.1, port 27360)"},
        {"name TEXT", "the name other players see: 1 to 16 letters, digits, _ or - (default Player)"},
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
