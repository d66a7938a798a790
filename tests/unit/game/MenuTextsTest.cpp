// The label table in both languages and the slogans; the splash screen's sprites.
#include <gtest/gtest.h>

#include <string>

#include "Framework/AppGlobals.h"
#include "Framework/SpriteBatch.h"
#include "States/Menu/MenuTexts.h"
#include "States/SplashLayout.h"
#include "unit/game/MenuTestSupport.h"

namespace {

// Checks the menu's text table entry by entry, then the sprites of the splash screens. The table
// is one array: English labels, German labels, then the slogans, and each entry is read both
// through its accessor and by its raw index. The label accessor picks the half by the global
// language, while the title screen takes the language as an argument. These are plain tests
// without the menu fixture, so they set the globals they need and put the language back to 0
// themselves.
struct LabelCase {
    int32_t i;
    const char* english;
    const char* german;
};

TEST(MenuTexts, EveryLabelInBothLanguages) {
    const LabelCase cases[] = {
        {0, "New World", "Neue Welt"},
        {1, "Load World", "Lade Welt"},
        {2, "Settings", "Optionen"},
        {3, "Quit", "Beenden"},
        {4, "Terrain", "Gelaende"},
        {5, "Random", "Zufall"},
        {6, "Flat", "Ebene"},
        {7, "Sphere", "Kugel"},
        {8, "Pyramid", "Pyramide"},
        {9, "Creative", "Kreativmodus"},
        {10, "Survival", "Survival"},
        {11, "Tiny", "Minimal"},
        {12, "Near", "Gering"},
        {13, "Normal", "Normal"},
        {14, "Far", "Weit"},
        {15, "Very Far", "Sehr Weit"},
        {16, "Previous", "Vorherige"},
        {17, "Next", "Naechste"},
        {18, "Load sel", "Lade"},
        {19, "Delete sel", "Loesche"},
        {20, "Back", "Menu"},
        {21, "Def", "Def"},
        {22, "Opp", "Opp"},
        {23, "Alt", "Alt"},
        {24, "PC", "PC"},
        {25, "Main Menu", "Hauptmenu"},
        {26, "View distance", "Sichtweite"},
        {27, "Connect to Server", "Verbindung zu Server"},
        {28, "Game mode", "Spielmodus"},
        {29, "Input", "Eingabe"},
        {30, "Join", "Join"},
        {31, "Connect", "Verbinde"},
        {32, "Time-lapse", "Zeitraffer"},
    };
    // Stops the test when a label is added without a row here. It also fixes the count at 33, on
    // which the raw indices below rest.
    ASSERT_EQ(sizeof cases / sizeof cases[0], size_t(kw::MENU_LABEL_COUNT));
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.i);
        kw::language = 0;
        EXPECT_STREQ(kw::labelText(c.i), c.english);
        kw::language = 1;
        EXPECT_STREQ(kw::labelText(c.i), c.german);
        // The table itself: English first, German 33 entries on.
        EXPECT_STREQ(kw::menuTexts[c.i], c.english);
        EXPECT_STREQ(kw::menuTexts[kw::MENU_LABEL_COUNT + c.i], c.german);
    }
    for (int32_t language : {0, 1}) {
        kw::language = language;
        // The blocks adjoin, so an unchecked index would give a wrong text rather than fail: 33 in
        // English would read "Neue Welt", and -1 in German would read "Time-lapse".
        EXPECT_STREQ(kw::labelText(-1), "");
        EXPECT_STREQ(kw::labelText(33), "");
    }
    // The language is global and would otherwise stay German for later tests in the same process.
    kw::language = 0;
}

struct SloganCase {
    int32_t i;
    const char* text;
};

TEST(MenuTexts, EverySlogan) {
    const SloganCase cases[] = {
        {0, "No trademarks violated"},
        {1, "Made in Germany"},
        {2, "Work in progress"},
        {3, "Bazinga"},
        {4, "Griefing impossible"},
        {5, "May cause sleepless nights"},
        {6, "Brand guidelines considered"},
        {7, "Compiled to the metal"},
        {8, "Ultraportable"},
        {9, "10 LOC LOL"},
        {10, "FAIL"},
        {11, "Hail to the queen"},
        {12, "Thats what she said"},
        {13, "Native code"},
        {14, "And for that we thank you"},
        {15, "Creepy"},
        {16, "Like a boss"},
        {17, "YEEEEEAAAAAAAAAHHH"},
        {18, "I know that feel bro"},
        {19, "Forever Alone"},
        {20, "FFFFFFUUUUUUUUUUUU"},
        {21, "I accidentally it all"},
        {22, "All your blocks are belong to us"},
        {23, "A cat is fine too"},
        {24, "Broccoli Dog"},
        {25, "Bird is the word"},
        {26, "Basement Cat is watching"},
        {27, "COMBO BREAKER"},
        {28, "DO NOT WANT"},
        {29, "Interior Crocodile Alligator"},
        {30, "Longcat is long"},
        {31, "OM NOM NOM NOM"},
        {32, "So I herd u liek mudkip"},
        {33, "Women do not their showers"},
        {34, "Youre doing it wrong"},
        {35, "100 percent original"},
    };
    // The 36 slogans follow both label blocks, so slogan 0 is entry 2 * 33 = 66 and slogan 35 is
    // entry 101.
    ASSERT_EQ(sizeof cases / sizeof cases[0], size_t(kw::MENU_SLOGAN_COUNT));
    for (int32_t language : {0, 1}) {
        kw::language = language;  // the slogans are English in either language
        for (const SloganCase& c : cases) {
            SCOPED_TRACE(c.i);
            EXPECT_STREQ(kw::sloganText(c.i), c.text);
            EXPECT_STREQ(kw::menuTexts[2 * kw::MENU_LABEL_COUNT + c.i], c.text);
        }
    }
    kw::language = 0;
    // Unchecked, -1 would land on entry 65, the last German label, and 36 on entry 102, just
    // behind the last slogan.
    EXPECT_STREQ(kw::sloganText(-1), "");
    EXPECT_STREQ(kw::sloganText(36), "");
}

TEST(SplashLayout, CreditThenTitleScreen) {
    kw::useVertexArrays = true;
    kw::scrW = 800;
    kw::scrH = 480;
    kw::FontSpriteCache batch(true);
    kw::buildSplashCredit(batch);
    // 25 characters centred: (800 - 275) / 2 = 262.
    EXPECT_EQ(batch.getSprites()[0].x, 262);
    // The 23 letters found here and the two spaces, which draw nothing, make the 25 characters of
    // the centring sum.
    EXPECT_EQ(kwtest::glyphsAt(batch, 235), "talvenorproudlypresents");

    // Built into the same batch on purpose: each build must replace what the batch held. Otherwise
    // the credit would still show at 235, and the English and German prompts would mix at 190.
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
    // One pixel more than 25 tiles of 32 cover and one less than 15 do: 801 needs 26 columns (832
    // pixels) and 479 needs 15 rows (480).
    kw::buildTitleScreen(batch, 801, 479, 0);
    int tiles = 0, right = 0, top = 0;
    for (const kw::Sprite& s : batch.getSprites()) {
        // Picks out the background tiles by size and texture column; the title's letters lie
        // further right in the texture, from 191 / 256 on.
        if (s.width != 32 || s.uLeft != 0.1875f) continue;
        ++tiles;
        right = std::max(right, s.x + s.width);
        top = std::max(top, s.y + s.height);
        EXPECT_FLOAT_EQ(s.vTop, 0.125f);
    }
    EXPECT_EQ(tiles, 26 * 15);
    // The count alone would also hold for tiles piled up in one place, so the far edges are
    // checked too.
    EXPECT_GE(right, 801);
    EXPECT_GE(top, 479);
}

}  // namespace
