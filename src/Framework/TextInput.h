// Turns one SDL key press into what a text field takes: its printable
// character (SDL's Unicode translation, printable ASCII only) or its
// editing key. F-keys, Escape, Enter and the arrows Up and Down carry
// neither: they reach the states as key flags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Framework/TextField.h"

namespace kw {

// sym and modifiers as SDL 1.2 reports them; unicode 0 when SDL translated nothing.
// Appends to typed or edits; false when the press carries neither.
bool textOfKeyPress(int sym, int modifiers, uint16_t unicode, std::string& typed, std::vector<EditKey>& edits);

}  // namespace kw
