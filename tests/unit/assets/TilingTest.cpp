// Block faces tile without seams. The generator paints each block material
// one texel past its cell on every side (--tile-probe); across a seam the
// extra texels must repeat the opposite edge of the cell, and the cell
// itself must be exactly what the shipped map holds.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "unit/assets/TexmapImage.h"

namespace fs = std::filesystem;
using kwtest::TexmapImage;

namespace {

struct ProbeCase {
    const char* probe;
    const char* map;
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.map; }

class Tiling : public ::testing::TestWithParam<ProbeCase> {
protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("kwtiles-" + std::to_string(::getpid()));
        std::string cmd = std::string(KW_TOOLS_DIR) + "/kwassetgen --tile-probe " + dir.string();
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    static fs::path dir;
};

fs::path Tiling::dir;

int channelGap(const uint8_t* p, const uint8_t* q) {
    int d = 0;
    for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(p[k] - q[k]));
    return d;
}

}  // namespace

TEST_P(Tiling, EveryBlockMaterialRepeatsAcrossItsEdges) {
    TexmapImage probe = TexmapImage::load((dir / GetParam().probe).string());
    TexmapImage map = TexmapImage::load(kwtest::dataPath(GetParam().map));
    ASSERT_TRUE(probe.ok() && map.ok());
    const int s = map.scale();
    const int cell = 16 * s, win = 18 * s;
    ASSERT_EQ(probe.width, 8 * win);
    int materials = 0;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            int wx = col * win, wy = row * win;
            if (probe.alpha(wx + win / 2, wy + win / 2) == 0) continue;  // a picture, not a material
            ++materials;
            int worst = 0, sameAsMap = 0;
            for (int i = 0; i < win; ++i) {
                for (int k = 0; k < s; ++k) {
                    // Left margin = last cell column; right margin = first cell column; rows alike.
                    worst =
                        std::max(worst, channelGap(probe.pixel(wx + k, wy + i), probe.pixel(wx + cell + k, wy + i)));
                    worst = std::max(
                        worst, channelGap(probe.pixel(wx + cell + s + k, wy + i), probe.pixel(wx + s + k, wy + i)));
                    worst =
                        std::max(worst, channelGap(probe.pixel(wx + i, wy + k), probe.pixel(wx + i, wy + cell + k)));
                    worst = std::max(
                        worst, channelGap(probe.pixel(wx + i, wy + cell + s + k), probe.pixel(wx + i, wy + s + k)));
                }
            }
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                    sameAsMap +=
                        channelGap(probe.pixel(wx + s + x, wy + s + y), map.pixel(col * cell + x, row * cell + y)) == 0;
            // Rounding of periodic sines may move a channel by a step or two.
            EXPECT_LE(worst, 3) << "cell " << row << "," << col;
            EXPECT_EQ(sameAsMap, cell * cell) << "cell " << row << "," << col;
        }
    }
    EXPECT_GE(materials, 58);
}

INSTANTIATE_TEST_SUITE_P(Packs, Tiling,
                         ::testing::Values(ProbeCase{"tiles-classic.png", "texmapClassic.png"},
                                           ProbeCase{"tiles-space.png", "texmap.png"},
                                           ProbeCase{"tiles-hidef.png", "texmapHidef.png"}),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) {
                             std::string n = info.param.map;
                             return n.substr(0, n.find('.'));
                         });
