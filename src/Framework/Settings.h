// The player's settings, process-wide. The menus write them (and their
// files); everything else only reads them.
#pragma once

#include <cstdint>

namespace kw {

extern int32_t viewDistance;     // 0..4: veryLow .. veryHigh
extern int32_t inputMethod;      // input scheme number, stored but never changed by a menu
extern uint8_t toggleNight;      // non-zero: no day/night cycle
extern uint8_t toggleAnimals;    // non-zero: no animals
extern uint8_t toggleSound;      // non-zero: sound effects muted
extern int32_t texmapSelection;  // 0 classic, 1 space, 2 hidef
extern bool memoryMode;          // false "conservative", true "performance"; never stored

// Back to the start-up values (tests use this between cases).
void resetSettings();

}  // namespace kw
