/*
 * Translates SDL's key array and button mask into the states' flags. KEY_CODES and KeyFlags share
 * one index, so their orders must match.
 */
#include "Framework/Input.h"

namespace kw {

const int KEY_CODES[KeyFlags::COUNT] = {276, 275, 273, 274, 97, 100, 119, 115, 112, 111, 102, 8, 13, 32, 27, 9};

void fillKeyFlags(const uint8_t* keyState, KeyFlags& keys) {
    for (int i = 0; i < KeyFlags::COUNT; ++i) keys[i] = keyState[KEY_CODES[i]] ? 1 : 0;
}

void fillMouseButtons(uint8_t mask, MouseButtons& buttons) {
    buttons.left = (mask & 1) ? 1 : 0;
    buttons.middle = (mask & 2) ? 1 : 0;
    buttons.right = (mask & 4) ? 1 : 0;
}

}  // namespace kw
