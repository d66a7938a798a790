// The GUI scale: at 1x, 2x and 3x the buttons are 150, 300 and 450 pixels
// wide whatever the window, Auto keeps the largest 320 x 240 layout that
// fits; the labels grow with the buttons and stay inside them, in windows
// of 320 x 240 and 1920 x 1080; hit-testing follows; the HUD grows too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/InterfaceSettings.h"
#include "Rendering/HudLayout.h"
#include "States/Menu/MenuLayout.h"
#include "unit/game/MenuTestSupport.h"

namespace {

using kw::MenuScreenId;

class GuiScale : public kwtest::MenuTest {
protected:
    void TearDown() override {
        kw::guiScale = 0;
        MenuTest::TearDown();
    }
    // Every glyph of the screen lies inside one button, or outside all of
    // them; each button's glyphs end inside it.
    void expectLabelsInside(const std::string& where) {
        SCOPED_TRACE(where);
        const kw::SpriteCache& batch = menu->getScreenBatch();
        for (const std::string& name : batch.getNames()) {
            const kw::Sprite* b = batch.findNamed(name);
            int glyphs = 0;
            for (const kw::Sprite& s : batch.getSprites()) {
                if (s.uLeft < 191 / 256.0f - 1e-6f || s.width != s.height || &s == b) continue;
                // A glyph that starts on the button's label line belongs to it.
                if (s.x < b->x || s.x >= b->x + b->width || s.y < b->y || s.y >= b->y + b->height) continue;
                ++glyphs;
                EXPECT_LE(s.x + s.width, b->x + b->width) << name;
                EXPECT_LE(s.y + s.height, b->y + b->height) << name;
            }
            EXPECT_GT(glyphs, 0) << name << " has no label inside";
        }
    }
};

TEST_F(GuiScale, AChosenScaleSetsTheButtonsSizeWhateverTheWindow) {
    struct Case {
        int32_t scale, w, h;
        float width, height;
    };
    const Case cases[] = {
        {0, 320, 240, 150, 38}, {0, 800, 480, 300, 76}, {0, 1920, 1080, 675, 171}, {1, 800, 480, 150, 38},
        {2, 320, 240, 300, 76}, {2, 800, 480, 300, 76}, {3, 1920, 1080, 450, 114},
    };
    for (const Case& c : cases) {
        kw::guiScale = c.scale;
        const kw::ButtonBox b = kw::columnButton(0, c.w, c.h);
        EXPECT_FLOAT_EQ(b.width, c.width) << c.scale << " " << c.w;
        EXPECT_FLOAT_EQ(b.height, c.height) << c.scale << " " << c.w;
    }
    kw::guiScale = 0;
    EXPECT_FLOAT_EQ(kw::hudScale(480, 0), 2.25f);
    EXPECT_FLOAT_EQ(kw::hudScale(480, 2), 2.25f);
    EXPECT_FLOAT_EQ(kw::hudScale(1080, 1), 1.125f);
    EXPECT_EQ(kw::hotbarSlot(800, 2.25f, 0).width, 45);
    EXPECT_EQ(kw::hotbarSlot(800, 4.5f, 0).width, 90) << "the hotbar grows with the HUD";
}

TEST_F(GuiScale, EveryLabelStaysInsideItsButtonAtEveryScale) {
    writeTexmapFile(0);
    touch("World1.dump");
    for (int32_t scale = 0; scale <= 3; ++scale) {
        for (const auto& [w, h] : {std::pair{320, 240}, std::pair{1920, 1080}}) {
            const std::string where = std::to_string(scale) + "x at " + std::to_string(w);
            kw::guiScale = scale;
            kw::scrW = w;
            kw::scrH = h;
            open();
            expectLabelsInside(where + " main");
            press("settings");
            expectLabelsInside(where + " settings");
            press("keys");
            expectLabelsInside(where + " keys");
            press("back");
            press("controls");
            expectLabelsInside(where + " controls");
            press("back");
            press("back");
            press("newWorld");
            expectLabelsInside(where + " terrain");
        }
    }
}

TEST_F(GuiScale, TheSettingsButtonStepsTheScaleKeepsItAndPressesFollow) {
    writeTexmapFile(0);
    open();
    press("settings");
    ASSERT_EQ(kw::guiScale, 0);
    const kw::Sprite before = *menu->getScreenBatch().findNamed("guiScale");
    press("guiScale");
    EXPECT_EQ(kw::guiScale, 1);
    press("guiScale");
    EXPECT_EQ(kw::guiScale, 2);
    EXPECT_EQ(fileBytes(kw::INTERFACE_SETTINGS_FILE), (std::vector<unsigned char>{0, 2}));
    const kw::Sprite* now = menu->getScreenBatch().findNamed("guiScale");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->width, 150) << "75 at 2x";
    EXPECT_EQ(before.width, 150) << "Auto at 800 x 480 is 2x too";
    press("guiScale");  // 3x
    const kw::Sprite* big = menu->getScreenBatch().findNamed("guiScale");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->width, 225);
    // A press inside the 3x button but right of where the 2x one ended still hits it.
    kwtest::pointerX = big->x + 200;
    kwtest::pointerY = kw::scrH - (big->y + big->height / 2);
    kw::MouseButtons up, down;
    down.left = 1;
    menu->handleMouse(0, 0, 0, up, 16);
    menu->handleMouse(0, 0, 0, down, 16);
    EXPECT_EQ(kw::guiScale, 0) << "the fourth press goes round to Auto";
    // The next menu reads the choice back.
    press("guiScale");
    kw::guiScale = 0;
    settings = kw::GameSettings{};
    open();
    EXPECT_EQ(kw::guiScale, 1);
}

}  // namespace
