// The Keys screen under Settings: a row waits for the next key, Escape
// cancels, a key another action had is moved and the screen says so, and
// Back writes keys.settings only when a binding changed. SDL's video is up
// on the dummy driver: the screen names keys as SDL does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Framework/KeyBindings.h"
#include "unit/game/MenuTestSupport.h"

namespace {

using kw::Action;

class KeysScreenTest : public kwtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        writeTexmapFile(0);
        menu = std::make_unique<kw::MenuState>(
            kw::MenuMode::Default, std::make_unique<kwtest::RecordingMenuPlatform>(log), &settings, &bindings);
        press("settings");
        press("keys");
        ASSERT_EQ(menu->getScreen(), kw::MenuScreenId::Keys);
    }
    void TearDown() override {
        MenuTest::TearDown();
        SDL_Quit();
    }
    // The text on row i's button.
    std::string row(int i) {
        const kw::Sprite* s = menu->getScreenBatch().findNamed("keyRow" + std::to_string(i));
        if (!s) return "";
        // The label's inset at 800 x 480 is 20.
        return kwtest::glyphsAt(menu->getScreenBatch(), s->y + 20, s->x, s->x + s->width);
    }
    void heldFrames(const kw::KeyFlags& keys, int n) {
        for (int i = 0; i < n; ++i) menu->handleKeys(keys, 0, 16);
    }

    kw::KeyBindings bindings = kw::KeyBindings::defaults();
};

TEST_F(KeysScreenTest, ARowTakesTheNextKeyAsItsOnlyOneAndBackWritesTheFile) {
    EXPECT_EQ(row(0), "walkforward:w,up");
    EXPECT_EQ(row(1), "walkback:s,down");
    EXPECT_FALSE(menu->handleKeyPress('i')) << "no row waits yet";
    press("keyRow0");
    EXPECT_EQ(row(0), "walkforward:pressakey");
    EXPECT_TRUE(menu->takesText()) << "the pointer's letters stand down while a key is awaited";
    EXPECT_TRUE(menu->handleKeyPress('i'));
    EXPECT_EQ(bindings.keysOf(Action::Forward), (std::vector<int32_t>{'i'}));
    EXPECT_EQ(bindings.actionOf('w'), std::nullopt);
    EXPECT_EQ(row(0), "walkforward:i");
    EXPECT_FALSE(menu->handleKeyPress('j')) << "one key per press on a row";
    EXPECT_FALSE(kw::fileExists("keys.settings"));
    press("back");
    EXPECT_EQ(menu->getScreen(), kw::MenuScreenId::Settings);
    const std::vector<unsigned char> bytes = kw::readWholeFile("keys.settings", 4096);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("forward i\nback s\nback down\nleft a\n", 0), 0u) << text;
    EXPECT_NE(text.find("sneak right shift\nsneak left shift\n"), std::string::npos) << text;
}

TEST_F(KeysScreenTest, AKeyOfAnotherActionIsMovedAndTheScreenSaysSo) {
    press("keyRow1");  // walk back
    ASSERT_TRUE(menu->handleKeyPress(' '));
    EXPECT_EQ(bindings.keysOf(Action::Back), (std::vector<int32_t>{' '}));
    EXPECT_TRUE(bindings.keysOf(Action::Jump).empty());
    EXPECT_EQ(kwtest::glyphsAt(menu->getScreenBatch(), 2), "spacetakenfromjump");
    // Space bound here starts no world, held or not.
    kw::KeyFlags space;
    space.space = 1;
    heldFrames(space, 3);
    EXPECT_TRUE(log.entered.empty());
    // The next row chosen clears the line.
    press("keyRow2");
    EXPECT_EQ(kwtest::glyphsAt(menu->getScreenBatch(), 2), "");
}

TEST_F(KeysScreenTest, EscapeCancelsTheWaitAndOnlyAnotherEscapeLeaves) {
    press("keyRow0");
    EXPECT_TRUE(menu->handleKeyPress(27));
    EXPECT_EQ(bindings, kw::KeyBindings::defaults());
    EXPECT_EQ(row(0), "walkforward:w,up");
    kw::KeyFlags escape;
    escape.escape = 1;
    heldFrames(escape, 5);
    EXPECT_EQ(menu->getScreen(), kw::MenuScreenId::Keys) << "the cancelling press does not go back too";
    heldFrames(kw::KeyFlags{}, 1);
    heldFrames(escape, 1);
    EXPECT_EQ(menu->getScreen(), kw::MenuScreenId::Settings);
    EXPECT_FALSE(kw::fileExists("keys.settings")) << "nothing changed, nothing written";
}

TEST_F(KeysScreenTest, MoreTurnsThroughEveryActionAndBackToTheFirstPage) {
    std::set<std::string> labels;
    int pages = 0;
    do {
        for (int i = 0; i < 10; ++i)
            if (menu->getScreenBatch().findNamed("keyRow" + std::to_string(i))) labels.insert(row(i));
        press("moreKeys");
        ++pages;
    } while (row(0) != "walkforward:w,up" && pages < 20);
    EXPECT_EQ(pages, 6) << "five rows a page at 800 x 480";
    EXPECT_EQ(labels.size(), kw::ACTION_COUNT);
    EXPECT_EQ(labels.count("slot9:9"), 1u);
    EXPECT_EQ(labels.count("screenshot:f2"), 1u);
}

}  // namespace
