/*
 * Fills a backdrop, blends the enlarged map onto a checkerboard with its grid, and last writes the
 * numbers into the margin.
 */
#include "ContactSheet.h"

#include <cstdio>

#include "Font.h"

namespace kw {

Image contactSheet(const Image& map, int zoom) {
    // A map 256 wide at zoom 3 gives cells of 48 pixels; any remainder of the width by 16 is
    // dropped first.
    const int cell = map.width() / 16 * zoom;
    const int margin = 28;
    const int side = cell * 16;
    Image sheet(side + margin, side + margin);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) sheet.set(x, y, hex(0x202226));

    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            Rgba bg = dark ? hex(0x9a9a9a) : hex(0xc8c8c8);
            Rgba px = map.get(x / zoom, y / zoom);
            Rgba out = over(bg, px);
            if (x % cell == 0 || y % cell == 0) out = mix(out, hex(0x000000), 0.55f);
            sheet.set(margin + x, margin + y, out);
        }
    }
    char label[8];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(label, sizeof label, "%d", i);
        int len = i < 10 ? 1 : 2;
        // Six font pixels a digit at size 2, less the final gap: 10 for one digit, 22 for two.
        int textW = len * 6 * 2 - 2;
        drawLabel(sheet, margin + i * cell + (cell - textW) / 2, 8, label, 2, hex(0xe8e8e8));
        drawLabel(sheet, (margin - textW) / 2, margin + i * cell + (cell - 10) / 2, label, 2, hex(0xe8e8e8));
    }
    return sheet;
}

}  // namespace kw
