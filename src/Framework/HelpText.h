// The words a player is told: the keys in play (F1 draws them over the
// view, --help prints them) and the command line (--help). One table, so
// the overlay, the help output and the README say the same.
#pragma once

#include <string>
#include <vector>

namespace kw {

struct HelpLine {
    const char* keys;
    const char* what;
};

// The controls in play, in the README's order, then the function keys.
const std::vector<HelpLine>& controlsHelp();
// The command-line words and what they do.
const std::vector<HelpLine>& commandLineHelp();

// "kwaderholm <version>".
std::string versionLine();
// What --help prints: usage, the words, the keys.
std::string helpText();

}  // namespace kw
