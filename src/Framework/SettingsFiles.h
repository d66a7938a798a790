// The three settings files in the working directory, raw little-endian:
// "general.settings" (int32 viewDistance, int32 inputMethod), "toggles.settings"
// (one byte each: night, animals, sound) and "texmapselection.settings"
// (int32 texmapSelection). Each is written whole.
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

// Read a file into the settings globals; a missing file changes nothing.
void loadGeneralSettings();
void loadToggleSettings();
void loadTexmapSelection();
// Write a file from the settings globals.
void saveGeneralSettings();
void saveToggleSettings();
void saveTexmapSelection();

}  // namespace kw
