// Test helper: a decoded texture map addressed in the game's 256-texel grid,
// whatever its pixel size.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <stb_image.h>

namespace kwtest {

// Holds a decoded map as RGBA bytes, row by row, and converts texels to pixels through scale(). A
// failed load leaves rgba empty, which ok() reports. forRect and forCell take texels and cells but
// hand the callback pixel coordinates, the same kind pixel() and alpha() expect.
struct TexmapImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    static TexmapImage load(const std::string& path) {
        TexmapImage img;
        int comp = 0;
        unsigned char* px = stbi_load(path.c_str(), &img.width, &img.height, &comp, 4);
        if (px) {
            img.rgba.assign(px, px + static_cast<size_t>(img.width) * img.height * 4);
            stbi_image_free(px);
        }
        return img;
    }

    bool ok() const { return !rgba.empty(); }
    // Gives 1 for a map 256 pixels wide and 4 for one of 1024.
    int scale() const { return width / 256; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t alpha(int x, int y) const { return pixel(x, y)[3]; }

    // Visits every pixel of the texel rectangle.
    template <class F>
    void forRect(int texelX, int texelY, int texelW, int texelH, F f) const {
        int s = scale();
        for (int y = texelY * s; y < (texelY + texelH) * s; ++y)
            for (int x = texelX * s; x < (texelX + texelW) * s; ++x) f(x, y, pixel(x, y));
    }
    template <class F>
    void forCell(int row, int col, F f) const {
        // Row 2, column 10 starts at texel (160, 32); at scale 4 it covers pixels 640 to 703
        // across and 128 to 191 down.
        forRect(col * 16, row * 16, 16, 16, f);
    }
};

struct PackFile {
    const char* file;
    int size;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PackFile.
inline void PrintTo(const PackFile& p, std::ostream* os) { *os << p.file; }

inline const std::vector<PackFile>& packFiles() {
    static const std::vector<PackFile> PACKS = {
        {"texmapClassic.png", 256}, {"texmap.png", 256}, {"texmapHidef.png", 1024}};
    return PACKS;
}

inline std::string dataPath(const std::string& name) { return std::string(KW_GAME_DIR) + "/data/" + name; }

}  // namespace kwtest
