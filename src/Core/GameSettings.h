// The player's settings as one value. The menus change it and store it;
// the play scene and what it builds are handed it (or the parts they need)
// when they are made. Nothing reads settings from anywhere else.
#pragma once

#include <cstdint>

#include "Core/ControlSettings.h"
#include "Core/InterfaceSettings.h"

namespace kw {

struct GameSettings {
    int32_t viewDistance = 4;  // 0..4: veryLow .. veryHigh
    int32_t inputMethod = 5;   // input scheme number, stored but never changed by a menu
    uint8_t night = 0;         // non-zero: no day/night cycle
    uint8_t animals = 0;       // non-zero: no animals
    uint8_t sound = 0;         // non-zero: sound effects muted
    int32_t texturePack = 0;   // 0 classic, 1 space, 2 hidef
    bool memoryMode = false;   // false "conservative", true "performance"; never stored
    // controls.settings: read with the others, written by the Controls screen alone.
    ControlSettings controls;
    // interface.settings: read with the others, written by the Settings screen's Language and GUI buttons.
    InterfaceSettings ui;

    bool soundOn() const { return sound == 0; }
};

}  // namespace kw
