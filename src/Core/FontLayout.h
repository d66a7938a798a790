// Where the game's 5 x 5 glyphs lie in the texture map: the asset generator
// paints each character there and the text batches read it from there.
// Row r of the table lies at texel row 5r, its characters from texel column
// 191 + 5 * firstColumn, one glyph every 5 texels. Capitals share the small
// letters' glyphs.
#pragma once

#include <cstdint>

namespace kw {

constexpr int32_t FONT_TEXEL_X = 191;
constexpr int32_t GLYPH_TEXELS = 5;

struct FontRow {
    int32_t firstColumn;
    const char* chars;
};

// Rows 3 to 5 leave column 0 free: texel column 191 is the last of the map
// cell (1, 11), the second animal's face.
constexpr FontRow FONT_ROWS[] = {
    {0, "abcdefghijklm"},  {0, "nopqrstuvwxyz"}, {0, "0123456789.,:"},
    {1, ";!?'\"-_/\\()["}, {1, "]+=*#@&%<>~^"},  {1, "|"},
};
constexpr int32_t FONT_ROW_COUNT = sizeof(FONT_ROWS) / sizeof(FONT_ROWS[0]);

// The glyph's row and column (in glyphs from texel column 191) of ch; false
// for a character without one (a space among them).
constexpr bool fontGlyph(char ch, int32_t& row, int32_t& column) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    for (int32_t r = 0; r < FONT_ROW_COUNT; ++r) {
        for (int32_t i = 0; FONT_ROWS[r].chars[i] != '\0'; ++i) {
            if (FONT_ROWS[r].chars[i] == ch) {
                row = r;
                column = FONT_ROWS[r].firstColumn + i;
                return true;
            }
        }
    }
    return false;
}

}  // namespace kw
