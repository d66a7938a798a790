// What the frame hands the current state each frame: the sixteen keys the
// menus listen to and the three mouse buttons. Play reads its keys through
// the bindings instead (KeyBindings.h, HeldActions). States may index the keys by
// position, so the order is part of the interface.
#pragma once

#include <cstdint>

namespace kw {

struct KeyFlags {
    uint8_t left = 0, right = 0, up = 0, down = 0;
    uint8_t a = 0, d = 0, w = 0, s = 0;
    uint8_t p = 0, o = 0, f = 0;
    uint8_t backspace = 0, enter = 0, space = 0;
    uint8_t escape = 0;
    uint8_t tab = 0;

    static constexpr int COUNT = 16;
    // The record is sixteen packed bytes, so its object representation is the flag array.
    uint8_t& operator[](int i) { return reinterpret_cast<uint8_t*>(this)[i]; }
    uint8_t operator[](int i) const { return reinterpret_cast<const uint8_t*>(this)[i]; }
};
static_assert(sizeof(KeyFlags) == KeyFlags::COUNT, "KeyFlags are sixteen packed bytes");

// SDL key codes of the sixteen flags, in flag order.
extern const int KEY_CODES[KeyFlags::COUNT];

struct MouseButtons {
    uint8_t left = 0, middle = 0, right = 0;
};

// Fills the flags from a key-state array indexed by SDL key code.
void fillKeyFlags(const uint8_t* keyState, KeyFlags& keys);
// Fills the buttons from SDL's button mask (1 left, 2 middle, 4 right).
void fillMouseButtons(uint8_t mask, MouseButtons& buttons);

}  // namespace kw
