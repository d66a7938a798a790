// Where the menu's buttons go. Everything scales with e = scrH / 240 and is
// computed in floating point; the caller truncates when it builds sprites.
// Origin bottom left.
#pragma once

#include <cstdint>

namespace kw {

struct ButtonBox {
    float x, y, width, height;
};

// The scale unit of a window scrH pixels high.
float menuUnit(int32_t scrH);
// Button i of the centre column, counted from the top.
ButtonBox columnButton(int32_t i, int32_t scrW, int32_t scrH);
// Button k of the right-hand column (k = 1 is the top row).
ButtonBox rightButton(int32_t k, int32_t scrW, int32_t scrH);
// The back button in the top-right corner.
ButtonBox backButton(int32_t scrW, int32_t scrH);
// A centre-column button cut to 110e, and the narrow server button after it.
ButtonBox narrowedButton(const ButtonBox& full, float unit);
ButtonBox serverButton(const ButtonBox& full, float unit);
// "Serv", or "SV" in windows 320 pixels high or less.
const char* serverLabel(int32_t scrH);

}  // namespace kw
