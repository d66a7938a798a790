// Every menu screen laid out at the window sizes a player may choose, from
// the smallest allowed to a full HD desktop: each label's glyphs lie inside
// the button they are drawn on, no text runs across a button's edge or over
// another text or out of the window, and the title stands above the first
// button.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "States/Menu/MenuContext.h"
#include "States/Menu/MenuScreens.h"
#include "unit/game/MenuTestSupport.h"

namespace {

// A rectangle by its corners. With exclusive ends, boxes that merely touch do not intersect: rows
// from 252 to 328 and from 328 to 404 are apart.
struct Box {
    int32_t x0, y0, x1, y1;  // origin bottom left, end exclusive
    bool intersects(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

Box boxOf(const kw::Sprite& s) { return {s.x, s.y, s.x + s.width, s.y + s.height}; }

// Glyphs are known by their texture: square sprites whose left edge is at 191/256 of the atlas or
// further right. A background tile at 0.25 falls out. The small tolerance absorbs float rounding
// at the limit.
bool isGlyph(const kw::Sprite& s) { return s.uLeft >= 191 / 256.0f - 1e-6f && s.width == s.height; }

// Glyphs side by side on one baseline, starting in the same button (or in
// none), make a text; a gap wider than two spaces starts another.
std::vector<Box> textBoxes(const kw::SpriteCache& batch, const std::vector<Box>& buttons) {
    // The button a glyph starts in, or -1. Only its lower left corner counts, so a glyph that
    // starts inside and sticks out still joins that button's text, whose box then crosses the edge
    // and fails in checkLayout.
    const auto owner = [&](const kw::Sprite& g) {
        for (size_t k = 0; k < buttons.size(); ++k) {
            const Box& b = buttons[k];
            if (g.x >= b.x0 && g.x < b.x1 && g.y >= b.y0 && g.y < b.y1) return static_cast<int>(k);
        }
        return -1;
    };
    std::vector<kw::Sprite> glyphs;
    for (const kw::Sprite& s : batch.getSprites())
        if (isGlyph(s)) glyphs.push_back(s);
    // Sorted by baseline, then size, then x, the glyphs of one text become neighbours, so the loop
    // below need only compare each with the one before it.
    std::sort(glyphs.begin(), glyphs.end(), [](const kw::Sprite& a, const kw::Sprite& b) {
        return a.y != b.y ? a.y < b.y : (a.height != b.height ? a.height < b.height : a.x < b.x);
    });
    std::vector<Box> texts;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const kw::Sprite& g = glyphs[i];
        // The first glyph has no predecessor and always starts a text. For glyphs 10 wide, a gap
        // of up to 2 * 10 + 3 = 23 still joins; the owner check keeps the labels of adjoining
        // buttons apart even when they are closer.
        const bool joins = i > 0 && glyphs[i - 1].y == g.y && glyphs[i - 1].height == g.height &&
                           g.x - (glyphs[i - 1].x + glyphs[i - 1].width) <= 2 * g.width + 3 &&
                           owner(glyphs[i - 1]) == owner(g);
        if (joins) {
            // Only the right end grows, since joined glyphs share baseline and height.
            texts.back().x1 = g.x + g.width;
        } else {
            texts.push_back(boxOf(g));
        }
    }
    return texts;
}

struct WindowCase {
    int32_t w, h;
};
// The last two sizes pair a small side with a much larger one, so that width and height are
// strained separately.
const WindowCase SIZES[] = {{320, 240}, {400, 300}, {800, 480}, {1024, 768}, {1920, 1080}, {320, 600}, {1280, 240}};

// A screen to lay out: how to make a fresh one, and which settings to change before it is built,
// as they decide what its labels say.
struct ScreenCase {
    const char* name;
    std::function<std::unique_ptr<kw::MenuScreen>()> make;
    std::function<void(kw::GameSettings&)> set;
};

class MenuLayout : public kwtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        writeTexmapFile(0);
        // Two worlds: the world list shows both of its arrows.
        touch("World1.dump");
        touch("World2.dump");
    }
    // The window size is global. It returns to 800 x 480 so that tests with fixed positions do not
    // inherit the last size tried here.
    void TearDown() override {
        kw::scrW = 800;
        kw::scrH = 480;
        MenuTest::TearDown();
    }
};

// The ASSERTs leave only this function, so a screen that fails one does not stop the caller's loop
// over the others.
void checkLayout(const kw::MenuContext& menu, const std::string& where) {
    const kw::FontSpriteCache& batch = menu.getScreenBatch();
    std::vector<Box> buttons;
    // The named sprites of the batch are its buttons.
    for (const std::string& name : batch.getNames()) buttons.push_back(boxOf(*batch.findNamed(name)));
    ASSERT_FALSE(buttons.empty()) << where;
    const Box window{0, 0, kw::scrW, kw::scrH};
    for (const Box& b : buttons) EXPECT_TRUE(b.inside(window)) << where << ": a button leaves the window";
    const std::vector<Box> texts = textBoxes(batch, buttons);
    // The search for the title below dereferences its result and so needs at least one text.
    ASSERT_FALSE(texts.empty()) << where;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Box& t = texts[i];
        EXPECT_TRUE(t.inside(window)) << where << ": a text at " << t.x0 << "," << t.y0 << " leaves the window";
        for (size_t k = 0; k < buttons.size(); ++k) {
            // Text clear of a button is no concern of that button; text that touches it must lie
            // wholly inside.
            if (!t.intersects(buttons[k])) continue;
            EXPECT_TRUE(t.inside(buttons[k])) << where << ": the text at " << t.x0 << "," << t.y0 << ".." << t.x1
                                              << " crosses the edge of " << batch.getNames()[k];
        }
        // Starting at i + 1 compares each pair once and no text with itself.
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(t.intersects(texts[j])) << where << ": texts at " << t.x0 << "," << t.y0 << " and "
                                                 << texts[j].x0 << "," << texts[j].y0 << " overlap";
    }
    // The title is the highest text.
    const Box title =
        *std::max_element(texts.begin(), texts.end(), [](const Box& a, const Box& b) { return a.y1 < b.y1; });
    for (const Box& b : buttons) {
        EXPECT_FALSE(title.intersects(b)) << where << ": the title covers a button";
        // Every button beneath the title, the column's first among them.
        if (b.x0 < title.x1 && title.x0 < b.x1) {
            // Equality passes: with exclusive ends, a title may stand directly on the button's top
            // edge.
            EXPECT_GE(title.y0, b.y1) << where << ": the title is below a button";
        }
    }
}

// Lays out 11 screen cases at 7 sizes, 77 in all. Settings and controls are given values that
// change their labels, such as three-digit numbers for the controls.
TEST_F(MenuLayout, EveryLabelInsideItsButtonAndEveryTitleAboveAtEverySize) {
    const auto none = [](kw::GameSettings&) {};
    const ScreenCase screens[] = {
        {"main", [] { return kw::makeMainScreen(kw::MenuMode::Default); }, none},
        {"terrain", kw::makeTerrainScreen, none},
        {"worlds", kw::makeWorldsScreen, none},
        {"settings near", kw::makeSettingsScreen, [](kw::GameSettings& s) { s.viewDistance = 1; }},
        {"settings very far", kw::makeSettingsScreen, [](kw::GameSettings& s) { s.viewDistance = 4; }},
        {"settings all off", kw::makeSettingsScreen,
         [](kw::GameSettings& s) {
             s.night = 1;
             s.animals = 1;
             s.sound = 1;
         }},
        {"memory", kw::makeMemoryScreen, none},
        {"texture packs", kw::makeTexturePackScreen, none},
        {"controls widest", kw::makeControlsScreen,
         [](kw::GameSettings& s) {
             s.controls.sensitivity = 400;
             s.controls.fieldOfView = 100;
             s.controls.invertLook = true;
         }},
        {"confirm delete", kw::makeConfirmDeleteScreen, none},
        {"pause", kw::makePauseScreen, none},
    };
    for (const WindowCase& size : SIZES) {
        // The size must be set before the screen is built, because the layout is computed from it.
        kw::scrW = size.w;
        kw::scrH = size.h;
        for (const ScreenCase& c : screens) {
            // Fresh settings for each case keep one case's changes out of the next. Settings and
            // platform are declared before the menu that is given them, and so outlive it.
            kw::GameSettings s;
            c.set(s);
            kwtest::RecordingMenuPlatform platform(log);
            kw::MenuContext menu(s, platform);
            // Slot 2 is one of the two worlds that SetUp created.
            menu.getChoices().selectedSlot = 2;
            // A long notice, set before the build, so that its text is held to the same checks
            // wherever a screen shows it.
            menu.setNotice("Name refused: playing as Player0042");
            const std::unique_ptr<kw::MenuScreen> screen = c.make();
            screen->build(menu);
            checkLayout(menu, std::string(c.name) + " at " + std::to_string(size.w) + " x " + std::to_string(size.h));
        }
    }
}

}  // namespace
