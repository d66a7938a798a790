// The keys of chat and the player list in play, in one place: t opens the
// chat line, / opens it with the slash typed (an operator's command), Page
// Up and Page Down scroll back and forth through the kept lines, and Tab
// held shows the player list. Enter sends and Escape closes, as in every
// text field.
#pragma once

#include "Framework/Input.h"
#include "Framework/TextField.h"

namespace kw {

constexpr char CHAT_OPEN_CHAR = 't';
constexpr char CHAT_COMMAND_CHAR = '/';
constexpr EditKey CHAT_OLDER_KEY = EditKey::PageUp;
constexpr EditKey CHAT_NEWER_KEY = EditKey::PageDown;
constexpr EditKey CHAT_SEND_KEY = EditKey::Enter;

inline bool playerListHeld(const KeyFlags& keys) { return keys.tab != 0; }
inline bool chatCloseHeld(const KeyFlags& keys) { return keys.escape != 0; }

}  // namespace kw
