// The label table in both languages and the slogans; the splash screen's sprites.
#include <gtest/gtest.h>

#include <string>

#include "Framework/AppGlobals.h"
#include "Framework/SpriteBatch.h"
#include "States/Menu/MenuTexts.h"
#include "States/SplashLayout.h"
#include "unit/game/MenuTestSupport.h"

namespace {

struct LabelCase {
    int32_t i;
    const char* english;
    const char* german;
};

TEST(MenuTexts, LabelsFollowTheLanguage) {
    const LabelCase cases[] = {
        {0, "New World", "Neue Welt"}, {4, "Terrain", "Gelaende"},     {15, "Very Far", "Sehr Weit"},
        {20, "Back", "Menu"},          {25, "Main Menu", "Hauptmenu"}, {31, "Connect", "Verbinde"},
    };
    for (const LabelCase& c : cases) {
        kw::language = 0;
        EXPECT_STREQ(kw::labelText(c.i), c.english);
        kw::language = 1;
        EXPECT_STREQ(kw::labelText(c.i), c.german);
    }
    kw::language = 0;
    EXPECT_STREQ(kw::labelText(32), "");
    EXPECT_STREQ(kw::sloganText(0), "No trademarks violated");
    EXPECT_STREQ(kw::sloganText(22), "All your blocks are belong to us");
    EXPECT_STREQ(kw::sloganText(35), "100 percent original");
    EXPECT_STREQ(kw::menuTexts[99], "100 percent original");
}

TEST(SplashLayout, CreditThenTitleScreen) {
    kw::useVertexArrays = true;
    kw::scrW = 800;
    kw::scrH = 480;
    kw::FontSpriteCache batch(true);
    kw::buildSplashCredit(batch);
    // 25 characters centred: (800 - 275) / 2 = 262.
    EXPECT_EQ(batch.getSprites()[0].x, 262);
    EXPECT_EQ(kwtest::glyphsAt(batch, 235), "talvenorproudlypresents");

    kw::buildTitleScreen(batch, 800, 480, 0);
    EXPECT_EQ(kwtest::glyphsAt(batch, 220), "kwaderholm");
    EXPECT_EQ(kwtest::glyphsAt(batch, 190), "taptostart");
    kw::buildTitleScreen(batch, 800, 480, 1);
    EXPECT_EQ(kwtest::glyphsAt(batch, 190), "tippezumstarten");
    EXPECT_EQ(kwtest::glyphsAt(batch, 235), "");  // the credit is gone
}

TEST(SplashLayout, TilesCoverOddWindows) {
    kw::useVertexArrays = true;
    kw::FontSpriteCache batch(true);
    kw::buildTitleScreen(batch, 801, 479, 0);
    int tiles = 0, right = 0, top = 0;
    for (const kw::Sprite& s : batch.getSprites()) {
        if (s.width != 32 || s.uLeft != 0.1875f) continue;
        ++tiles;
        right = std::max(right, s.x + s.width);
        top = std::max(top, s.y + s.height);
        EXPECT_FLOAT_EQ(s.vTop, 0.125f);
    }
    EXPECT_EQ(tiles, 26 * 15);
    EXPECT_GE(right, 801);
    EXPECT_GE(top, 479);
}

}  // namespace
