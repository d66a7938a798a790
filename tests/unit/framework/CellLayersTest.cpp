// The texture map's cells cut into the layers of the cell texture.
#include <gtest/gtest.h>

#include <vector>

#include "Framework/Texture.h"

namespace {

// A 32 x 48 map (cells of 2 x 3 texels) whose every texel holds its own place.
std::vector<unsigned char> placeMap() {
    std::vector<unsigned char> rgba(32 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x) {
            unsigned char* p = &rgba[size_t(y * 32 + x) * 4];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = 7;
            p[3] = 255;
        }
    return rgba;
}

TEST(CellLayersTest, EachCellBecomesTheLayerOfItsRowAndColumn) {
    const std::vector<unsigned char> map = placeMap();
    std::vector<unsigned char> layers(map.size(), 0);
    ASSERT_TRUE(kw::cellLayersOf(map.data(), 32, 48, layers.data()));
    struct Case {
        size_t offset;  // (layer * 6 + texel row * 2 + texel column) * 4
        int x, y;       // the map texel it must hold
    } cases[] = {
        {0, 0, 0},       // cell (0, 0), its first texel
        {20, 1, 2},      // cell (0, 0), its last texel
        {24, 2, 0},      // cell (0, 1) follows it
        {384, 0, 3},     // cell (1, 0): layer 16
        {2156, 19, 17},  // cell (5, 9): layer 89, texel (1, 2)
        {6140, 31, 47},  // cell (15, 15), the map's last texel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(layers[c.offset], c.x);
        EXPECT_EQ(layers[c.offset + 1], c.y);
        EXPECT_EQ(layers[c.offset + 2], 7);
        EXPECT_EQ(layers[c.offset + 3], 255);
    }
}

TEST(CellLayersTest, MapsThatDoNotDivideIntoCellsAreRefusedUntouched) {
    const std::vector<unsigned char> map = placeMap();
    std::vector<unsigned char> out(64 * 64 * 4, 42);
    const struct { int width, height; } sizes[] = {{0, 48}, {32, 0}, {-16, 48}, {17, 48}, {32, 40}, {8, 8}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.width * 1000 + s.height);
        EXPECT_FALSE(kw::cellLayersOf(map.data(), s.width, s.height, out.data()));
    }
    for (unsigned char b : out) ASSERT_EQ(b, 42);
}

}  // namespace
