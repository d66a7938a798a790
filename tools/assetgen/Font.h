// The game's 5 x 5 bitmap font: "a"-"z" (drawn as capitals), "0"-"9" and
// punctuation. The map holds it white on transparent where Core/FontLayout.h
// says. The contact sheets reuse the same bitmaps for their labels.
#pragma once

#include "Core/FontLayout.h"
#include "Image.h"
#include "Paint.h"

namespace kw {

constexpr int GLYPH_SIZE = GLYPH_TEXELS;

// Whether texel (x, y) of the glyph for `ch` is lit; false for characters
// without a glyph.
bool glyphBit(char ch, int x, int y);

// Writes every glyph into the map.
void paintFont(Image& map, const Ctx& ctx);

// Draws text with square pixels of `size` at (x, y) for labels.
void drawLabel(Image& img, int x, int y, const char* text, int size, const Rgba& colour);

}  // namespace kw
