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

// A map of 20 x 24 pixels has cells of 1.25 x 1.5 pixels: each becomes 2 x 2
// texels, each the map pixel under its centre.
TEST(CellLayersTest, MapsThatDoNotDivideIntoCellsAreSampledAtTexelCentres) {
    std::vector<unsigned char> map(20 * 24 * 4);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 20; ++x) {
            map[size_t(y * 20 + x) * 4] = static_cast<unsigned char>(x);
            map[size_t(y * 20 + x) * 4 + 1] = static_cast<unsigned char>(y);
        }
    ASSERT_EQ(kw::cellTexelsOf(20), 2);
    ASSERT_EQ(kw::cellTexelsOf(24), 2);
    std::vector<unsigned char> layers(2 * 2 * 256 * 4, 0);
    ASSERT_TRUE(kw::cellLayersOf(map.data(), 20, 24, layers.data()));
    struct Case {
        size_t offset;  // (layer * 4 + texel row * 2 + texel column) * 4
        int x, y;
    } cases[] = {
        {0, 0, 0},       // centre (0.3125, 0.375)
        {12, 0, 1},      // cell (0, 0), texel (1, 1): centre (0.94, 1.125)
        {20, 2, 0},      // cell (0, 1), texel (1, 0): centre (2.19, 0.375)
        {4092, 19, 23},  // cell (15, 15), texel (1, 1): centre (19.69, 23.6)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(layers[c.offset], c.x);
        EXPECT_EQ(layers[c.offset + 1], c.y);
    }
}

TEST(CellLayersTest, AnEmptyMapIsRefusedAndNothingWritten) {
    const unsigned char pixel[4] = {1, 2, 3, 4};
    std::vector<unsigned char> out(64, 42);
    EXPECT_FALSE(kw::cellLayersOf(pixel, 0, 16, out.data()));
    EXPECT_FALSE(kw::cellLayersOf(pixel, 16, 0, out.data()));
    EXPECT_FALSE(kw::cellLayersOf(pixel, -16, 16, out.data()));
    for (unsigned char b : out) ASSERT_EQ(b, 42);
}

}  // namespace
