// Where the item picker's areas lie on the window, as a pure function of
// the click, the window size and the HUD scale: the 8 x 8 cube grid over a
// centred square, the entity strip at the right edge, the cart at the lower
// right and the fence at the lower left.
#pragma once

#include <cstdint>

namespace kw {

constexpr int32_t NO_PICKER_ITEM = -1;

// The picker item under window point (x, y), origin top left, or
// NO_PICKER_ITEM; scale is the HUD's, which draws the areas.
int32_t pickerItemAt(int32_t x, int32_t y, int32_t width, int32_t height, float scale);

}  // namespace kw
