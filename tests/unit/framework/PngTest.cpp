// PNG bytes of an image: the default and the recording's quick encoding
// both decode to exactly the pixels given.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <vector>

#include "Framework/Screenshot.h"

namespace {

std::vector<unsigned char> decoded(const std::vector<unsigned char>& png, int& width, int& height) {
    int comp = 0;
    unsigned char* p = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &comp, 3);
    std::vector<unsigned char> out;
    if (p) out.assign(p, p + size_t(width) * size_t(height) * 3);
    stbi_image_free(p);
    return out;
}

}  // namespace

TEST(Png, BothEncodingsKeepEveryPixelAndAWrongSizeGivesNothing) {
    // Flat areas, an edge and a gradient, as a frame of the game has them.
    const int w = 37, h = 11;
    std::vector<unsigned char> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = x < 20 ? 161 : 40;
            p[1] = static_cast<unsigned char>(7 * x + y);
            p[2] = static_cast<unsigned char>(y * 23);
        }
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick);
        const std::vector<unsigned char> png = kw::encodePng(rgb, w, h, quick);
        ASSERT_FALSE(png.empty());
        int dw = 0, dh = 0;
        EXPECT_EQ(decoded(png, dw, dh), rgb);
        EXPECT_EQ(dw, w);
        EXPECT_EQ(dh, h);
    }
    EXPECT_TRUE(kw::encodePng(rgb, w, h - 1).empty());
    EXPECT_TRUE(kw::encodePng(rgb, 0, h).empty());
}
