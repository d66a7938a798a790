/*
 * Keeps pixels as rows of four bytes without padding, converting to and from float colours on
 * access.
 */
#include "Image.h"

#include <cmath>

#include <stb_image_write.h>

namespace kw {

Image::Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0) {}

void Image::set(int x, int y, const Rgba& c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    // Pixel (2, 1) of an image 10 wide starts at byte 48; the widening cast comes first so large
    // images do not overflow int.
    uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    // Clamped before the cast, or overshooting light would wrap to dark.
    auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    p[0] = to8(c.r);
    p[1] = to8(c.g);
    p[2] = to8(c.b);
    p[3] = to8(c.a);
}

Rgba Image::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return TRANSPARENT;
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Image::writePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

}  // namespace kw
