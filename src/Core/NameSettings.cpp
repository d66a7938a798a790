/*
 * Keeps a player's name between runs: the file's bytes are parsed and checked, and when they give
 * no valid name, one is made from the caller's number, written and returned.
 */
#include "Core/NameSettings.h"

#include <cstdio>
#include <vector>

#include "Core/Files.h"
#include "Core/ServerAddress.h"

namespace kw {

std::optional<std::string> parseNameSettings(const unsigned char* bytes, size_t length) {
    if (!bytes || length > NAME_SETTINGS_MAX_BYTES) return std::nullopt;
    // At most one line feed goes; a second stays in the name and fails the check.
    if (length > 0 && bytes[length - 1] == '\n') --length;
    std::string name(reinterpret_cast<const char*>(bytes), length);
    if (!isValidPlayerName(name)) return std::nullopt;
    return name;
}

std::string encodeNameSettings(const std::string& name) { return name + "\n"; }

std::string drawnPlayerName(uint32_t draw) {
    // The modulus caps the value at 9999, so the buffer suffices: 120042 gives "Player0042".
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(draw % 10000));
    return std::string("Player") + digits;
}

std::string loadOrDrawPlayerName(uint32_t draw) {
    // One byte more than a valid file, so that a longer one is seen as such.
    const std::vector<unsigned char> bytes = readWholeFile(NAME_SETTINGS_FILE, NAME_SETTINGS_MAX_BYTES + 1);
    // An empty vector may pass a null pointer, which the parser turns down.
    if (const std::optional<std::string> kept = parseNameSettings(bytes.data(), bytes.size())) return *kept;
    std::string name = drawnPlayerName(draw);
    const std::string text = encodeNameSettings(name);
    writeFile(NAME_SETTINGS_FILE, text.data(), text.size());
    return name;
}

}  // namespace kw
