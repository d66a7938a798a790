// Where the menu's buttons go. Everything scales with e: at the GUI scale
// Auto (guiScale 0) the most of scrH / 240 and scrW / 320 that keeps a
// 320 x 240 layout inside the window, else the chosen 1, 2 or 3. Computed in
// floating point; the caller truncates when it builds sprites. Origin
// bottom left.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kw {

struct ButtonBox {
    float x, y, width, height;
};

// The scale unit of a scrW x scrH window at the chosen GUI scale.
float menuUnit(int32_t scrW, int32_t scrH);
// The size of the menus' text: 1 at Auto (the text keeps its size as the
// buttons grow), else the chosen scale, with the buttons.
float menuTextUnit();
// The label's inset from a button's lower left corner, in whole tens of pixels.
int32_t labelInset(int32_t scrW, int32_t scrH);
// The scale, at most 1, at which text of `chars` characters is no wider than `width` pixels.
float textScaleToFit(size_t chars, float width);
// The same at most at the menus' text size.
float menuTextScale(size_t chars, float width);
// Button i of the centre column, counted from the top.
ButtonBox columnButton(int32_t i, int32_t scrW, int32_t scrH);
// Button k of the right-hand column (k = 1 is the top row).
ButtonBox rightButton(int32_t k, int32_t scrW, int32_t scrH);
// Button k of the left-hand column, the right one's mirror (k = 1 is the top row).
ButtonBox leftButton(int32_t k, int32_t scrW, int32_t scrH);
// The back button in the top-right corner.
ButtonBox backButton(int32_t scrW, int32_t scrH);
// A centre-column button cut to 110e, and the narrow server button after it.
ButtonBox narrowedButton(const ButtonBox& full, float unit);
ButtonBox serverButton(const ButtonBox& full, float unit);
// "Serv", or "SV" in windows 320 pixels high or less.
const char* serverLabel(int32_t scrH);

}  // namespace kw
