// The game's 5 x 5 bitmap font: "a"-"z" (drawn as capitals) and "0"-"9".
// The map holds it white on transparent at texel column 191 + 5c, texel row
// 5r (glyph row 0 "a"-"m", row 1 "n"-"z", row 2 "0"-"9"). The contact sheets
// reuse the same bitmaps for their labels.
#pragma once

#include "Image.h"
#include "Paint.h"

namespace kw {

constexpr int FONT_TEXEL_X = 191;
constexpr int GLYPH_SIZE = 5;

// Whether texel (x, y) of the glyph for `ch` is lit; false for characters
// without a glyph.
bool glyphBit(char ch, int x, int y);

// Writes all 36 glyphs into the map.
void paintFont(Image& map, const Ctx& ctx);

// Draws text with square pixels of `size` at (x, y) for labels.
void drawLabel(Image& img, int x, int y, const char* text, int size, const Rgba& colour);

}  // namespace kw
