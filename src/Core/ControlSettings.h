// The player's controls: mouse sensitivity, inverted vertical look and the
// field of view, kept in "controls.settings" in the working directory.
//
// The file is 6 bytes, little-endian:
//   bytes 0..3  int32  mouse sensitivity in hundredths (25..400; 100 is 1x)
//   byte  4     uint8  invert vertical look (0 off, 1 on)
//   byte  5     uint8  field of view in degrees (40..100)
// It is outside input: the parser takes bytes and keeps only the fields the
// bytes hold whole and in range; a short, long or hostile file leaves the
// defaults for everything else. Nothing here touches a window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kw {

inline constexpr const char* CONTROLS_SETTINGS_FILE = "controls.settings";
constexpr size_t CONTROLS_SETTINGS_BYTES = 6;

constexpr int32_t MIN_SENSITIVITY = 25;
constexpr int32_t MAX_SENSITIVITY = 400;
constexpr int32_t DEFAULT_SENSITIVITY = 100;
constexpr int32_t MIN_FIELD_OF_VIEW = 40;
constexpr int32_t MAX_FIELD_OF_VIEW = 100;
constexpr int32_t DEFAULT_FIELD_OF_VIEW = 40;

struct ControlSettings {
    int32_t sensitivity = DEFAULT_SENSITIVITY;  // hundredths: 100 turns as the game always has
    bool invertLook = false;                    // true: moving the mouse forward looks down
    int32_t fieldOfView = DEFAULT_FIELD_OF_VIEW;

    bool operator==(const ControlSettings& o) const {
        return sensitivity == o.sensitivity && invertLook == o.invertLook && fieldOfView == o.fieldOfView;
    }
    bool operator!=(const ControlSettings& o) const { return !(*this == o); }
};

struct ControlSettingsRecord {
    std::optional<int32_t> sensitivity;
    std::optional<bool> invertLook;
    std::optional<int32_t> fieldOfView;
};

ControlSettingsRecord parseControlSettings(const unsigned char* bytes, size_t length);
// The defaults with whatever the record holds laid over them.
ControlSettings applyControlSettings(const ControlSettingsRecord& record, ControlSettings base = ControlSettings());
std::array<unsigned char, CONTROLS_SETTINGS_BYTES> encodeControlSettings(const ControlSettings& controls);

// The steps the Controls screen offers; a press moves to the next step
// above the current value and wraps round after the last.
int32_t nextSensitivity(int32_t sensitivity);
int32_t nextFieldOfView(int32_t fieldOfView);

// The angle the camera's projection takes its tangent of: 40 at the default
// field of view (the view the game always had), half a degree more per
// degree above it. The view spans twice this angle vertically.
float cameraAngleForFieldOfView(int32_t fieldOfView);

// Reads the file in the working directory over `controls`: what it does not
// hold (or a missing file) leaves those fields as they are.
void loadControlSettings(ControlSettings& controls);
// False when the file could not be written (errno tells why).
bool saveControlSettings(const ControlSettings& controls);

}  // namespace kw
