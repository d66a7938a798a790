// The three settings files in the working directory, raw little-endian:
// "general.settings" (int32 viewDistance, int32 inputMethod), "toggles.settings"
// (one byte each: night, animals, sound) and "texmapselection.settings"
// (int32 texture pack). The settings are read and written as one value.
//
// Files are outside input: the parsers take bytes and report only the
// fields the bytes hold whole and the game can use. A short file leaves the
// missing settings as they are; a view distance outside 0..4 is dropped (it
// indexes the reach, pace and fog tables); a pack number outside 0..2 reads
// as the classic pack.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Core/GameSettings.h"

namespace kw {

inline constexpr const char* GENERAL_SETTINGS_FILE = "general.settings";
inline constexpr const char* TOGGLES_SETTINGS_FILE = "toggles.settings";
inline constexpr const char* TEXMAP_SETTINGS_FILE = "texmapselection.settings";

constexpr size_t GENERAL_SETTINGS_BYTES = 8;
constexpr size_t TOGGLES_SETTINGS_BYTES = 3;
constexpr size_t TEXMAP_SETTINGS_BYTES = 4;

struct GeneralSettingsRecord {
    std::optional<int32_t> viewDistance;
    std::optional<int32_t> inputMethod;
};

struct ToggleSettingsRecord {
    std::optional<uint8_t> night;
    std::optional<uint8_t> animals;
    std::optional<uint8_t> sound;
};

GeneralSettingsRecord parseGeneralSettings(const unsigned char* bytes, size_t length);
ToggleSettingsRecord parseToggleSettings(const unsigned char* bytes, size_t length);
std::optional<int32_t> parseTexmapSelection(const unsigned char* bytes, size_t length);

std::array<unsigned char, GENERAL_SETTINGS_BYTES> encodeGeneralSettings(int32_t viewDistance, int32_t inputMethod);
std::array<unsigned char, TOGGLES_SETTINGS_BYTES> encodeToggleSettings(uint8_t night, uint8_t animals, uint8_t sound);
std::array<unsigned char, TEXMAP_SETTINGS_BYTES> encodeTexmapSelection(int32_t selection);

// Reads every settings file there is into `settings`, controls.settings
// (ControlSettings.h) and interface.settings (InterfaceSettings.h) too; what a file does not hold whole (or a missing
// file) leaves those fields as they are.
void loadSettings(GameSettings& settings);
// Writes all three files from `settings`, each crash-safely; false when
// one of them could not be written (errno tells why).
bool storeSettings(const GameSettings& settings);

}  // namespace kw
