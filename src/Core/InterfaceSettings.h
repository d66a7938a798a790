// How the menus and the HUD speak and how large they are drawn, kept in
// "interface.settings" in the working directory, beside the three older
// settings files, which stay as they are. Two bytes:
//   byte 0  uint8  language: 0 English, 1 German (Deutsch)
//   byte 1  uint8  GUI scale: 0 Auto (the largest that fits the window), 1, 2 or 3
// The file is outside input: a field the bytes do not hold, or a value out
// of range, keeps its default. The Settings screen writes it when a player
// changes either; a player who never does has no such file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kw {

inline constexpr const char* INTERFACE_SETTINGS_FILE = "interface.settings";
constexpr size_t INTERFACE_SETTINGS_BYTES = 2;
constexpr uint8_t LANGUAGE_COUNT = 2;
constexpr uint8_t GUI_SCALE_AUTO = 0;
constexpr uint8_t MAX_GUI_SCALE = 3;

struct InterfaceSettings {
    uint8_t language = 0;
    uint8_t guiScale = GUI_SCALE_AUTO;
    bool operator==(const InterfaceSettings& o) const { return language == o.language && guiScale == o.guiScale; }
};

struct InterfaceSettingsRecord {
    std::optional<uint8_t> language;
    std::optional<uint8_t> guiScale;
};

InterfaceSettingsRecord parseInterfaceSettings(const unsigned char* bytes, size_t length);
std::array<unsigned char, INTERFACE_SETTINGS_BYTES> encodeInterfaceSettings(const InterfaceSettings& ui);

// Lays what the file holds over `ui`; a missing file leaves it as it is.
void loadInterfaceSettings(InterfaceSettings& ui);
// Crash-safe; false (errno tells why) when it could not be written.
bool saveInterfaceSettings(const InterfaceSettings& ui);

}  // namespace kw
