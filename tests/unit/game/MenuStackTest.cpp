// The stack of menu screens: where each button leads and how many screens
// are open then, so every way back ends where the player came from, and the
// main screen at the bottom keeps what it had while others show over it.
#include <initializer_list>

#include "unit/game/MenuTestSupport.h"

namespace {

using kw::MenuMode;
using kw::MenuScreenId;

// Presses its way through the menu and checks which screen is on top and how many are open. Each
// test opens a fresh menu on the main screen, apart from the one that removes the texture pack
// file first. Screens either go on top of the one before or take its place, and the depth tells
// the two apart. The later tests check what the main screen carries across such trips, the
// slogan's phase, and what it works out again, the loadWorld button.
class MenuStack : public kwtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        writeTexmapFile(0);
    }
};

struct StepCase {
    // The list does not own its strings' array; that lives as long as the table because the braces
    // fill the member in place. A StepCase returned from a function would be left with a dangling
    // list.
    std::initializer_list<const char*> before;  // presses from the main screen
    const char* action;
    MenuScreenId to;
    // Counts the main screen, so 1 means that it alone is open.
    int32_t depth;
};

TEST_F(MenuStack, EveryButtonLeadsToItsScreen) {
    const StepCase cases[] = {
        {{"newWorld"}, "perlinNoise", MenuScreenId::Memory, 2},  // in the terrain screen's place
        {{"newWorld"}, "back", MenuScreenId::Main, 1},
        {{"newWorld", "pyramid"}, "back", MenuScreenId::Main, 1},
        {{"loadWorld"}, "nextWorld", MenuScreenId::Worlds, 2},
        {{"loadWorld"}, "delSelWorld", MenuScreenId::ConfirmDelete, 3},
        {{"loadWorld", "delSelWorld"}, "keepWorld", MenuScreenId::Worlds, 2},
        {{"loadWorld", "delSelWorld"}, "confirmDelete", MenuScreenId::Worlds, 2},  // one world is left
        {{"loadWorld"}, "loadSelWorld", MenuScreenId::Memory, 2},
        {{"loadWorld"}, "loadSelWorldServer", MenuScreenId::Memory, 2},
        {{"loadWorld", "loadSelWorld"}, "back", MenuScreenId::Main, 1},
        {{"loadWorld"}, "backToMain", MenuScreenId::Main, 1},
        {{"settings"}, "veryLow", MenuScreenId::Settings, 2},
        {{"settings"}, "night", MenuScreenId::Settings, 2},
        {{"settings"}, "texmap", MenuScreenId::TexturePack, 3},
        {{"settings"}, "controls", MenuScreenId::Controls, 3},
        {{"settings"}, "back", MenuScreenId::Main, 1},
        {{"settings", "texmap"}, "classic", MenuScreenId::Main, 1},
        {{"settings", "controls"}, "fieldOfView", MenuScreenId::Controls, 3},
        {{"settings", "controls"}, "back", MenuScreenId::Settings, 2},
        {{"settings", "controls", "back"}, "back", MenuScreenId::Main, 1},
        {{}, "connect", MenuScreenId::Join, 2},
        {{"connect"}, "back", MenuScreenId::Main, 1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.action);
        // Touched again for each case, because confirmDelete removes one of the files. The
        // settings object is not renewed and carries over from case to case.
        for (int n : {2, 5}) touch("World" + std::to_string(n) + ".dump");
        open();
        ASSERT_EQ(menu->getScreenDepth(), 1);
        for (const char* p : c.before) press(p);
        press(c.action);
        EXPECT_EQ(menu->getScreen(), c.to);
        EXPECT_EQ(menu->getScreenDepth(), c.depth);
    }
}

TEST_F(MenuStack, AFirstStartsPackChoiceLeavesOnlyTheMainScreen) {
    kw::removeFile("texmapselection.settings");
    open();
    ASSERT_EQ(menu->getScreen(), MenuScreenId::TexturePack);
    press("hidef");
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Main);
    EXPECT_EQ(menu->getScreenDepth(), 1);
    EXPECT_TRUE(hasButton("newWorld"));
}

TEST_F(MenuStack, TheSloganSwaysOnAfterOtherScreens) {
    open();
    for (int i = 0; i < 9; ++i) menu->tick(16);
    press("settings");
    menu->tick(16);  // the settings screen has no overlay
    press("back");
    menu->tick(16);
    // Nine ticks before the settings screen and one after it; the tick in between drew no overlay
    // and must not move the phase.
    ASSERT_EQ(log.overlayScales.size(), 10u);
    EXPECT_NEAR(log.overlayScales.back(), 0.838388f, 1e-5f);  // phase pi/4
    press("settings");
    press("texmap");
    press("classic");
    // Ten ticks made pi/4, so these ten bring it to pi/2. Both scales fit 0.75 + sin(phase) / 8.
    for (int i = 0; i < 10; ++i) menu->tick(16);
    EXPECT_NEAR(log.overlayScales.back(), 0.875f, 1e-5f);  // phase pi/2
}

TEST_F(MenuStack, FromPlayHoldsForTheFirstShowingOnly) {
    open(MenuMode::FromPlay);
    EXPECT_TRUE(hasButton("loadWorld"));
    press("settings");
    press("back");
    EXPECT_FALSE(hasButton("loadWorld")) << "no world is saved";
    // The file appears while the main screen is up; leaving and coming back makes it look for
    // worlds again.
    touch("World3.dump");
    press("settings");
    press("back");
    EXPECT_TRUE(hasButton("loadWorld"));
}

}  // namespace
