// The splash screen without a window: a recording platform with a hand-set
// clock, scripted frames and input, and the text read back from the glyphs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/AppGlobals.h"
#include "Framework/SpriteBatch.h"
#include "States/ISplashPlatform.h"
#include "States/SplashState.h"
#include "unit/game/MenuTestSupport.h"

namespace {

struct SplashLog {
    int begins = 0;
    int draws = 0;
    int menus = 0;
    uint32_t now = 0;  // what the platform's clock reads
};

class RecordingSplashPlatform : public kw::ISplashPlatform {
public:
    explicit RecordingSplashPlatform(SplashLog& log) : log(log) {}
    void beginSplash(const kw::OrthoCamera&) override { ++log.begins; }
    uint32_t ticks() override { return log.now; }
    void drawScreen(kw::SpriteCache& batch) override {
        batch.rebuild();
        ++log.draws;
    }
    void enterMenu() override { ++log.menus; }

private:
    SplashLog& log;
};

// One thing that happens to the splash: a frame at a clock reading, a key,
// a button, a press, or the language switched to German.
struct Step {
    enum Kind { Tick, Enter, Space, LeftButton, RightButton, Press, German } kind;
    uint32_t ms = 0;
    int32_t x = 0, y = 0;
};
Step tickAt(uint32_t ms) { return {Step::Tick, ms}; }
Step key(Step::Kind k) { return {k}; }
Step press(int32_t x, int32_t y) { return {Step::Press, 0, x, y}; }

// Lines of the 800 x 480 screen: the credit, the title's name and its prompt.
constexpr int32_t CREDIT_Y = 235, NAME_Y = 220, PROMPT_Y = 190;

struct SplashCase {
    const char* name;
    std::vector<Step> steps;
    int menus;           // times the main menu was asked for
    bool title;          // the title screen replaced the credit
    const char* prompt;  // glyphs of the prompt line
    int uploads;         // the batch's contents rebuilt: once for the credit, once for the title
};

class SplashStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        kw::useVertexArrays = true;
        kw::scrW = 800;
        kw::scrH = 480;
        kw::language = 0;
    }
    void TearDown() override { kw::language = 0; }
};

TEST_F(SplashStateTest, ScriptedFramesAndInput) {
    using K = Step::Kind;
    const SplashCase cases[] = {
        // Leaving for the menu.
        {"Enter during the credit", {tickAt(5000), key(K::Enter)}, 1, false, "", 1},
        {"Enter before the first frame", {key(K::Enter)}, 1, false, "", 0},
        {"Enter on the title", {tickAt(5000), tickAt(7001), key(K::Enter)}, 1, true, "taptostart", 2},
        {"Space does nothing", {tickAt(5000), key(K::Space), tickAt(5016)}, 0, false, "", 1},
        {"left button", {tickAt(5000), key(K::LeftButton)}, 1, false, "", 1},
        {"right button does nothing", {tickAt(5000), key(K::RightButton)}, 0, false, "", 1},
        {"press at (400, 240)", {tickAt(5000), press(400, 240)}, 1, false, "", 1},
        {"press at (0, 0)", {tickAt(5000), press(0, 0)}, 1, false, "", 1},
        {"press at (-1, -1) ignored", {tickAt(5000), press(-1, -1), tickAt(5016)}, 0, false, "", 1},
        {"press at (-1, 240) ignored", {tickAt(5000), press(-1, 240)}, 0, false, "", 1},
        {"press at (400, -1) ignored", {tickAt(5000), press(400, -1)}, 0, false, "", 1},
        // The credit's two seconds, counted from the first frame.
        {"first frame only", {tickAt(5000)}, 0, false, "", 1},
        {"1999 ms after the first frame", {tickAt(5000), tickAt(6999)}, 0, false, "", 1},
        {"2000 ms after the first frame", {tickAt(5000), tickAt(7000)}, 0, false, "", 1},
        {"2001 ms after the first frame", {tickAt(5000), tickAt(7001)}, 0, true, "taptostart", 2},
        {"2000 ms in small frames", {tickAt(5000), tickAt(6000), tickAt(6500), tickAt(7000)}, 0, false, "", 1},
        {"then one more", {tickAt(5000), tickAt(6000), tickAt(7000), tickAt(7001)}, 0, true, "taptostart", 2},
        {"not from construction", {tickAt(2500), tickAt(4000)}, 0, false, "", 1},
        {"German title", {tickAt(5000), key(K::German), tickAt(7001)}, 0, true, "tippezumstarten", 2},
        // Built once: later frames keep it, whatever the language says by then.
        {"title built once",
         {tickAt(5000), tickAt(7001), key(K::German), tickAt(7017), tickAt(9000), tickAt(60000)},
         0,
         true,
         "taptostart",
         2},
    };
    for (const SplashCase& c : cases) {
        SCOPED_TRACE(c.name);
        kw::language = 0;
        SplashLog log;
        log.now = 1000;  // the splash is made at 1000 ms
        kw::SplashState splash(std::make_unique<RecordingSplashPlatform>(log));
        EXPECT_EQ(log.begins, 1);
        EXPECT_EQ(kwtest::glyphsAt(splash.getBatch(), CREDIT_Y), "talvenorproudlypresents");

        int ticks = 0;
        kw::KeyFlags keys;
        kw::MouseButtons buttons;
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case K::Tick:
                    log.now = s.ms;
                    splash.tick(16);
                    ++ticks;
                    break;
                case K::Enter:
                    keys = {};
                    keys.enter = 1;
                    splash.handleKeys(keys, 0, 16);
                    break;
                case K::Space:
                    keys = {};
                    keys.space = 1;
                    splash.handleKeys(keys, 0, 16);
                    break;
                case K::LeftButton:
                    buttons = {};
                    buttons.left = 1;
                    splash.handleMouse(0, 0, 0, buttons, 16);
                    break;
                case K::RightButton:
                    buttons = {};
                    buttons.right = 1;
                    splash.handleMouse(0, 0, 0, buttons, 16);
                    break;
                case K::Press: splash.handlePress(s.x, s.y, 16); break;
                case K::German: kw::language = 1; break;
            }
        }

        EXPECT_EQ(log.menus, c.menus);
        EXPECT_EQ(log.draws, ticks);  // every frame draws, and only frames do
        EXPECT_EQ(splash.isTitleBuilt(), c.title);
        EXPECT_EQ(kwtest::glyphsAt(splash.getBatch(), CREDIT_Y), c.title ? "" : "talvenorproudlypresents");
        EXPECT_EQ(kwtest::glyphsAt(splash.getBatch(), NAME_Y), c.title ? "kwaderholm" : "");
        EXPECT_EQ(kwtest::glyphsAt(splash.getBatch(), PROMPT_Y), c.prompt);
        EXPECT_EQ(splash.getBatch().getUploadCount(), c.uploads);
    }
}

}  // namespace
