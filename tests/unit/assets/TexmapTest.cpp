// The generated texture maps as the game reads them: sizes, which texels are
// opaque or transparent, the rails' orientation, the font and the button.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "unit/assets/TexmapImage.h"

using kwtest::TexmapImage;

namespace {

class Texmap : public ::testing::TestWithParam<kwtest::PackFile> {
protected:
    void SetUp() override {
        img = TexmapImage::load(kwtest::dataPath(GetParam().file));
        ASSERT_TRUE(img.ok()) << GetParam().file;
    }
    TexmapImage img;
};

std::string packName(const ::testing::TestParamInfo<kwtest::PackFile>& info) {
    std::string n = info.param.file;
    return n.substr(0, n.find('.'));
}

bool isCrosshair(int row, int col) { return row == 0 && col == 7; }

struct AlphaCount {
    int clear = 0, opaque = 0, partial = 0;
};

AlphaCount countAlpha(const TexmapImage& img, int row, int col) {
    AlphaCount n;
    img.forCell(row, col, [&](int, int, const uint8_t* p) {
        if (p[3] == 0)
            ++n.clear;
        else if (p[3] == 255)
            ++n.opaque;
        else
            ++n.partial;
    });
    return n;
}

}  // namespace

TEST_P(Texmap, DecodesAtItsSize) {
    EXPECT_EQ(img.width, GetParam().size);
    EXPECT_EQ(img.height, GetParam().size);
}

TEST_P(Texmap, BlockCellsAreOpaque) {
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            if (isCrosshair(row, col)) continue;
            AlphaCount n = countAlpha(img, row, col);
            EXPECT_EQ(n.clear + n.partial, 0) << "cell " << row << "," << col;
        }
    }
}

// The world draws these with an alpha test, so every one needs both empty
// texels (to see through) and solid ones (to see at all).
TEST_P(Texmap, SpriteCellsHaveTransparentGround) {
    const std::vector<std::pair<int, int>> cells = {{0, 7},  {0, 8},  {2, 8},  {3, 8},  {5, 8},
                                                    {6, 8},  {7, 8},  {7, 9},  {4, 11}, {2, 10},
                                                    {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}};
    for (auto [row, col] : cells) {
        AlphaCount n = countAlpha(img, row, col);
        EXPECT_GT(n.clear, 0) << "cell " << row << "," << col;
        EXPECT_GT(n.opaque, 16 * img.scale() * img.scale()) << "cell " << row << "," << col;
    }
}

TEST_P(Texmap, GlassPanesAreTranslucentInsideAnOpaqueFrame) {
    int s = img.scale();
    int x0 = 8 * 16 * s, y0 = 4 * 16 * s;
    EXPECT_EQ(img.alpha(x0, y0), 255);
    EXPECT_EQ(img.alpha(x0 + 16 * s - 1, y0 + 16 * s - 1), 255);
    // The middle of a pane, away from glints.
    int a = img.alpha(x0 + 12 * s, y0 + 12 * s);
    EXPECT_NEAR(a / 255.0, 0.6, 0.05);
}

TEST_P(Texmap, AnimalAndIconCellsAreDrawn) {
    // Animal hides are box faces: solid. The door's lower half is solid too.
    for (auto [row, col] : std::vector<std::pair<int, int>>{{0, 9}, {1, 9}, {1, 11}, {2, 11}, {3, 11}, {1, 8}}) {
        AlphaCount n = countAlpha(img, row, col);
        EXPECT_EQ(n.clear + n.partial, 0) << "cell " << row << "," << col;
    }
}

// A rail cell lies on a block top with image-left at world +x and image-top
// at world +z; each piece must reach exactly the image edges of the two
// directions it joins.
TEST_P(Texmap, RailsReachTheEdgesTheyJoin) {
    enum Edge { Left, Right, Top, Bottom };
    struct Case {
        int row;
        std::set<Edge> edges;
    };
    const std::vector<Case> cases = {
        {2, {Top, Bottom}},    // along z
        {3, {Left, Right}},    // along x
        {4, {Left, Bottom}},   // +x and -z
        {5, {Right, Bottom}},  // -x and -z
        {6, {Top, Right}},     // +z and -x
        {7, {Top, Left}},      // +z and +x
    };
    int s = img.scale();
    for (const Case& c : cases) {
        int x0 = 10 * 16 * s, y0 = c.row * 16 * s, last = 16 * s - 1;
        auto touches = [&](Edge e) {
            for (int i = 0; i <= last; ++i) {
                int x = e == Left ? 0 : e == Right ? last : i;
                int y = e == Top ? 0 : e == Bottom ? last : i;
                if (img.alpha(x0 + x, y0 + y) > 0) return true;
            }
            return false;
        };
        std::set<Edge> got;
        for (Edge e : {Left, Right, Top, Bottom})
            if (touches(e)) got.insert(e);
        EXPECT_EQ(got, c.edges) << "rail row " << c.row;
    }
}

// Glyph (r, c) at texel column 191 + 5c, texel row 5r: white on transparent.
// Rows 3 to 5 start at c = 1, beside the second animal's face.
TEST_P(Texmap, FontGlyphsAreDistinctWhiteOnTransparent) {
    const struct {
        int first;
        const char* chars;
    } rows[6] = {{0, "abcdefghijklm"},  {0, "nopqrstuvwxyz"}, {0, "0123456789.,:"},
                 {1, ";!?'\"-_/\\()["}, {1, "]+=*#@&%<>~^"},  {1, "|"}};
    std::set<std::vector<bool>> seen;
    int s = img.scale();
    for (int r = 0; r < 6; ++r) {
        for (int c = rows[r].first; rows[r].chars[c - rows[r].first] != '\0'; ++c) {
            const char ch = rows[r].chars[c - rows[r].first];
            std::vector<bool> bits;
            bool clean = true;
            img.forRect(191 + 5 * c, 5 * r, 5, 5, [&](int x, int y, const uint8_t* p) {
                bool on = p[3] == 255 && p[0] == 255 && p[1] == 255 && p[2] == 255;
                if (!on && p[3] != 0) clean = false;
                if (x % s == 0 && y % s == 0) bits.push_back(on);
            });
            EXPECT_TRUE(clean) << "glyph " << r << "," << c;
            int lit = static_cast<int>(std::count(bits.begin(), bits.end(), true));
            const bool mark = !(ch >= 'a' && ch <= 'z') && !(ch >= '0' && ch <= '9');
            EXPECT_GT(lit, mark ? 0 : 4) << "glyph " << ch;
            EXPECT_TRUE(seen.insert(bits).second) << "glyph " << r << "," << c << " repeats another";
        }
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST_P(Texmap, ButtonIsOpaqueAndDarkEnoughForWhiteText) {
    double sum = 0.0;
    int n = 0, seeThrough = 0;
    // The face only: the rim may be light.
    img.forRect(4, 164, 56, 8, [&](int, int, const uint8_t* p) {
        sum += (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
        ++n;
    });
    img.forRect(0, 160, 64, 16, [&](int, int, const uint8_t* p) { seeThrough += p[3] != 255; });
    EXPECT_EQ(seeThrough, 0);
    EXPECT_LT(sum / n, 0.45);
}

INSTANTIATE_TEST_SUITE_P(Packs, Texmap, ::testing::ValuesIn(kwtest::packFiles()), packName);

// The high-definition map carries detail finer than a texel: most 4 x 4
// pixel blocks of the block cells are not one flat colour.
TEST(TexmapHidef, HasDetailFinerThanATexel) {
    TexmapImage img = TexmapImage::load(kwtest::dataPath("texmapHidef.png"));
    ASSERT_TRUE(img.ok());
    int varied = 0, total = 0;
    for (int ty = 0; ty < 128; ++ty) {
        for (int tx = 0; tx < 128; ++tx) {
            const uint8_t* first = img.pixel(tx * 4, ty * 4);
            bool same = true;
            for (int k = 0; k < 16 && same; ++k) {
                const uint8_t* p = img.pixel(tx * 4 + k % 4, ty * 4 + k / 4);
                same = std::equal(p, p + 4, first);
            }
            varied += !same;
            ++total;
        }
    }
    EXPECT_GT(varied, total / 2);
}

// Space is a different look for the same roles, not a copy of classic.
TEST(TexmapPacks, SpaceDiffersFromClassicInEveryTerrainCell) {
    TexmapImage classic = TexmapImage::load(kwtest::dataPath("texmapClassic.png"));
    TexmapImage space = TexmapImage::load(kwtest::dataPath("texmap.png"));
    ASSERT_TRUE(classic.ok() && space.ok());
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            if (isCrosshair(row, col)) continue;
            double d = 0.0;
            classic.forCell(row, col, [&](int x, int y, const uint8_t* p) {
                const uint8_t* q = space.pixel(x, y);
                d += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            });
            EXPECT_GT(d / 256.0, 20.0) << "cell " << row << "," << col;
        }
    }
}
