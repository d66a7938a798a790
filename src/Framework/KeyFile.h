// keys.settings in the working directory, with SDL's key names: the
// bindings it gives (each skipped line said on standard output), and the
// crash-safe write of the bindings a player chose. The rules of the file
// are KeyBindings'; this file only brings SDL's names to them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Framework/KeyBindings.h"

namespace kw {

// SDL's name of a key code ("left shift"); "" for a key SDL has no name
// for, and for every key before the window opened (SDL names keys then).
std::string sdlKeyName(int32_t key);
// The key code SDL gives this name.
std::optional<int32_t> sdlKeyNamed(const std::string& name);

// The file's bindings; the game's own without one.
KeyBindings loadKeyBindings();
// Writes every action's keys; false (errno tells why) when it could not.
bool storeKeyBindings(const KeyBindings& bindings);

}  // namespace kw
