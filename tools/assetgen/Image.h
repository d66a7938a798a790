// An 8-bit RGBA image in memory and its PNG file. The generator paints into
// these; it does not decode images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Color.h"

namespace kw {

class Image {
public:
    Image(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    // Out-of-range writes are ignored and reads give transparent black.
    void set(int x, int y, const Rgba& c);
    Rgba get(int x, int y) const;
    const uint8_t* pixels() const { return px.data(); }

    // Returns false when the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    int w, h;
    std::vector<uint8_t> px;
};

}  // namespace kw
