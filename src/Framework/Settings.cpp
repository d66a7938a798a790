/*
 * Defines the process-wide settings; resetSettings repeats their initial values, so a changed
 * default has to be changed in both places.
 */
#include "Framework/Settings.h"

namespace kw {

int32_t viewDistance = 4;
int32_t inputMethod = 5;
uint8_t toggleNight = 0;
uint8_t toggleAnimals = 0;
uint8_t toggleSound = 0;
int32_t texmapSelection = 0;
bool memoryMode = false;

void resetSettings() {
    viewDistance = 4;
    inputMethod = 5;
    toggleNight = 0;
    toggleAnimals = 0;
    toggleSound = 0;
    texmapSelection = 0;
    memoryMode = false;
}

}  // namespace kw
