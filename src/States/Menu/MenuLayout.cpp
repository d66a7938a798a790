/*
 * Computes button boxes and text scales from the window size and the global guiScale, keeping no
 * state of its own. Boxes multiply fixed layout numbers by menuUnit while text goes by
 * menuTextUnit, so at Auto the buttons grow with the window and the text does not.
 */
#include "States/Menu/MenuLayout.h"

#include <algorithm>
#include <cmath>

#include "Framework/AppGlobals.h"

namespace kw {

float menuUnit(int32_t scrW, int32_t scrH) {
    if (guiScale > 0) return static_cast<float>(guiScale);
    // The tighter side decides: 640 x 600 gives min(2.5, 2) = 2.
    return std::min(scrH / 240.0f, scrW / 320.0f);
}

float menuTextUnit() { return guiScale > 0 ? static_cast<float>(guiScale) : 1.0f; }

// Floored before the multiplication: a unit of 2.5 gives 20, not 25, and one below 1 gives 0.
int32_t labelInset(int32_t scrW, int32_t scrH) { return static_cast<int32_t>(std::floor(menuUnit(scrW, scrH))) * 10; }

float textScaleToFit(size_t chars, float width) {
    // The last glyph ends a pixel before its advance.
    const float natural = 11.0f * static_cast<float>(chars) - 1.0f;
    // Five characters are 54 pixels, so a width of 27 gives 0.5. Empty text has a natural width of
    // -1 and keeps scale 1; a negative width gives 0.
    return natural <= width || natural <= 0.0f ? 1.0f : std::max(width, 0.0f) / natural;
}

float menuTextScale(size_t chars, float width) {
    const float unit = menuTextUnit();
    // The width is first turned into unscaled pixels: at unit 2, five characters in 54 pixels fit
    // 27 at 0.5, and 2 * 0.5 gives 1.
    return unit * textScaleToFit(chars, width / unit);
}

ButtonBox columnButton(int32_t i, int32_t scrW, int32_t scrH) {
    const float e = menuUnit(scrW, scrH);
    return {(scrW - 150.0f * e) / 2.0f, scrH - 76.0f * e - 38.0f * e * i, 150.0f * e, 38.0f * e};
}

ButtonBox rightButton(int32_t k, int32_t scrW, int32_t scrH) {
    const float e = menuUnit(scrW, scrH);
    return {scrW - 80.0f * e, scrH - 38.0f * e * k, 75.0f * e, 38.0f * e};
}

ButtonBox leftButton(int32_t k, int32_t scrW, int32_t scrH) {
    const float e = menuUnit(scrW, scrH);
    return {5.0f * e, scrH - 38.0f * e * k, 75.0f * e, 38.0f * e};
}

ButtonBox backButton(int32_t scrW, int32_t scrH) { return rightButton(1, scrW, scrH); }

ButtonBox narrowedButton(const ButtonBox& full, float unit) { return {full.x, full.y, 110.0f * unit, full.height}; }

ButtonBox serverButton(const ButtonBox& full, float unit) {
    return {full.x + 110.0f * unit, full.y, 40.0f * unit, full.height};
}

const char* serverLabel(int32_t scrH) { return scrH <= 320 ? "SV" : "Serv"; }

}  // namespace kw
