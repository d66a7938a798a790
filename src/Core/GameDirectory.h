// Where an installed game lives for one player: "$XDG_DATA_HOME/kwaderholm"
// when that variable holds an absolute path, else
// "$HOME/.local/share/kwaderholm". Settings, worlds and screenshots go
// there; its "data" is a link to the installed data. A game run from its
// build directory (build/game) never looks here. Pure: the environment's
// values are arguments.
#pragma once

#include <string>

namespace kw {

// Either argument may be null (unset). Empty when neither gives a place:
// XDG_DATA_HOME unset, empty or relative (which the XDG rules say to
// ignore), and HOME unset or empty.
std::string gameDirectory(const char* xdgDataHome, const char* home);

}  // namespace kw
