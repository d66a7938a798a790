/*
 * Samples each block shader slightly beyond its cell and lays the windows out in an 8 x 8 grid, so
 * that seams can be checked.
 */
#include "TileProbe.h"

#include "Blocks.h"

namespace kw {

Image tileProbe(Pack pack) {
    Ctx c;
    c.pack = pack;
    c.scale = pack == Pack::Hidef ? 4 : 1;
    const int win = PROBE_WINDOW * c.scale;
    Image probe(8 * win, 8 * win);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            Shader s = blockShader(c, row, col);
            if (!s) continue;
            for (int py = 0; py < win; ++py) {
                for (int px = 0; px < win; ++px) {
                    // Samples at pixel centres, shifted back one texel: with one-texel pixels, px
                    // 0 gives -0.5 and px 17 gives 16.5.
                    float x = (static_cast<float>(px) + 0.5f) * c.pixel() - 1.0f;
                    float y = (static_cast<float>(py) + 0.5f) * c.pixel() - 1.0f;
                    probe.set(col * win + px, row * win + py, s(x, y));
                }
            }
        }
    }
    return probe;
}

}  // namespace kw
