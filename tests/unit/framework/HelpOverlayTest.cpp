// F1's table in the smallest window the tests play in: every glyph inside
// the window, no two lines on top of each other, and every controls line
// there with its keys and its text.
#include <gtest/gtest.h>

#include <set>

#include "Framework/AppGlobals.h"
#include "Framework/HelpOverlay.h"
#include "Framework/HelpText.h"
#include "Framework/SpriteBatch.h"

namespace {

// Client-side arrays: the batch is built without a GL context.
class HelpOverlayTest : public ::testing::Test {
protected:
    void SetUp() override { kw::useVertexArrays = true; }
    void TearDown() override { kw::useVertexArrays = false; }
};

TEST_F(HelpOverlayTest, FitsA400By300Window) {
    const kw::HelpOverlay overlay(400, 300);
    const std::vector<kw::Sprite>& glyphs = overlay.getText().getSprites();
    ASSERT_FALSE(glyphs.empty());
    std::set<int32_t> rows;
    for (const kw::Sprite& g : glyphs) {
        EXPECT_GE(g.x, 0);
        EXPECT_LE(g.x + g.width, 400) << "a line runs off the window's right edge";
        EXPECT_GE(g.y, 0);
        EXPECT_LE(g.y + g.height, 300);
        rows.insert(g.y);
    }
    // The title and one row per controls line, 14 pixels apart.
    EXPECT_EQ(rows.size(), kw::controlsHelp().size() + 1);
    int32_t previous = -1;
    for (int32_t y : rows) {
        if (previous >= 0) {
            EXPECT_GE(y - previous, 14);
        }
        previous = y;
    }
}

TEST(HelpText, HelpNamesEveryWordAndKey) {
    const std::string help = kw::helpText();
    for (const char* word : {"scrW", "scrH", "fullscreen", "ip", "--help", "--version", "F1", "F2", "F11", "Escape"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    EXPECT_EQ(kw::versionLine(), "kwaderholm 0.7.0");
}

}  // namespace
