/*
 * Turns a window size into button rectangles. The narrowed and server boxes are cut from a full
 * box, so they keep its row and height.
 */
#include "States/Menu/MenuLayout.h"

namespace kw {

float menuUnit(int32_t scrH) { return scrH / 240.0f; }

ButtonBox columnButton(int32_t i, int32_t scrW, int32_t scrH) {
    const float e = menuUnit(scrH);
    // At 640 x 480, e is 2: button 0 is 300 x 76 at (170, 328), and button 1 lies at y 252.
    return {(scrW - 150.0f * e) / 2.0f, scrH - 76.0f * e - 38.0f * e * i, 150.0f * e, 38.0f * e};
}

ButtonBox rightButton(int32_t k, int32_t scrW, int32_t scrH) {
    const float e = menuUnit(scrH);
    return {scrW - 80.0f * e, scrH - 38.0f * e * k, 75.0f * e, 38.0f * e};
}

ButtonBox backButton(int32_t scrW, int32_t scrH) { return rightButton(1, scrW, scrH); }

ButtonBox narrowedButton(const ButtonBox& full, float unit) { return {full.x, full.y, 110.0f * unit, full.height}; }

ButtonBox serverButton(const ButtonBox& full, float unit) {
    return {full.x + 110.0f * unit, full.y, 40.0f * unit, full.height};
}

const char* serverLabel(int32_t scrH) { return scrH <= 320 ? "SV" : "Serv"; }

}  // namespace kw
