#include "Framework/KeyFile.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "Core/Files.h"

namespace kw {

namespace {
// A hand-edited file is a few hundred bytes; anything beyond this is no keys file.
constexpr size_t MAX_KEY_FILE_BYTES = 64 * 1024;
}  // namespace

std::string sdlKeyName(int32_t key) {
    if (key <= 0 || key >= SDLK_LAST) return "";
    const std::string name = SDL_GetKeyName(static_cast<SDLKey>(key));
    // SDL's word for every key it has no name for: no file could tell them apart.
    return name == "unknown key" ? "" : name;
}

std::optional<int32_t> sdlKeyNamed(const std::string& name) {
    // SDL 1.2 names keys but has no lookup the other way.
    if (name.empty()) return std::nullopt;
    for (int32_t key = 1; key < SDLK_LAST; ++key)
        if (name == sdlKeyName(key)) return key;
    return std::nullopt;
}

KeyBindings loadKeyBindings() {
    if (!fileExists(KEY_BINDINGS_FILE)) return KeyBindings::defaults();
    const std::vector<unsigned char> bytes = readWholeFile(KEY_BINDINGS_FILE, MAX_KEY_FILE_BYTES);
    std::vector<std::string> skipped;
    const KeyBindings bindings = parseKeyBindings(std::string(bytes.begin(), bytes.end()), sdlKeyNamed, skipped);
    for (const std::string& line : skipped) std::printf("%s: %s, skipped\n", KEY_BINDINGS_FILE, line.c_str());
    std::fflush(stdout);
    return bindings;
}

bool storeKeyBindings(const KeyBindings& bindings) {
    const std::string text = encodeKeyBindings(bindings, sdlKeyName);
    return writeFile(KEY_BINDINGS_FILE, text.data(), text.size());
}

}  // namespace kw
