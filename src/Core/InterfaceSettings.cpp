/*
 * Turns the language and GUI scale into two bytes and back: loading parses only as many bytes as
 * the read reports and overwrites just the fields that proved valid, while saving encodes and
 * writes both.
 */
#include "Core/InterfaceSettings.h"

#include "Core/Files.h"

namespace kw {

InterfaceSettingsRecord parseInterfaceSettings(const unsigned char* bytes, size_t length) {
    InterfaceSettingsRecord r;
    // Each field is judged alone: bytes {7, 2} leave language unset yet still give guiScale 2.
    if (length > 0 && bytes[0] < LANGUAGE_COUNT) r.language = bytes[0];
    if (length > 1 && bytes[1] <= MAX_GUI_SCALE) r.guiScale = bytes[1];
    return r;
}

std::array<unsigned char, INTERFACE_SETTINGS_BYTES> encodeInterfaceSettings(const InterfaceSettings& ui) {
    return {ui.language, ui.guiScale};
}

void loadInterfaceSettings(InterfaceSettings& ui) {
    std::array<unsigned char, INTERFACE_SETTINGS_BYTES> b{};
    const InterfaceSettingsRecord r =
        parseInterfaceSettings(b.data(), readFile(INTERFACE_SETTINGS_FILE, b.data(), b.size()));
    if (r.language) ui.language = *r.language;
    if (r.guiScale) ui.guiScale = *r.guiScale;
}

bool saveInterfaceSettings(const InterfaceSettings& ui) {
    const auto b = encodeInterfaceSettings(ui);
    return writeFile(INTERFACE_SETTINGS_FILE, b.data(), b.size());
}

}  // namespace kw
