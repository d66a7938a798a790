/*
 * Tries the picker's areas in a fixed order, the grid first, so the grid wins wherever a narrow
 * window makes areas overlap.
 */
#include "States/PickerLayout.h"

#include <algorithm>

namespace kw {

int32_t pickerItemAt(int32_t x, int32_t y, int32_t width, int32_t height, float scale) {
    const double px = x, py = y, w = width, h = height, s = scale;
    const double gridLeft = (w - h) / 2.0;
    if (px >= gridLeft && px <= (w + h) / 2.0) {
        const double cell = h / 8.0;
        // The grid's far edges belong to the last column and row, not to a ninth.
        const int32_t column = std::min(7, static_cast<int32_t>((px - gridLeft) / cell));
        const int32_t row = std::clamp(static_cast<int32_t>(py / cell), 0, 7);
        // At 800 x 600 the grid starts at x 100 with cells of 75, so (250, 160) is column 2, row
        // 2: item 18.
        return column + 8 * row;
    }
    if (px >= w - 24.0 * s && py <= 192.0 * s) {
        const int32_t r = static_cast<int32_t>(py / (24.0 * s));
        // The top two rows share item 70. At scale 1, y 50 is row 2 and gives 64.
        return r <= 1 ? 70 : 64 + r - 2;
    }
    if (px >= w - 16.0 * s && py >= h - 16.0 * s) return 200;
    if (px <= 16.0 * s && py >= h - 16.0 * s) return 201;
    return NO_PICKER_ITEM;
}

}  // namespace kw
