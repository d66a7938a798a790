// The menus by keys alone: Escape goes back one screen (and stores what
// that screen's Back stores), and quits from the main screen; Up and Down
// move a highlight over the buttons in their order, Enter presses it; every
// key acts once per press, and a key held when a screen comes waits for its
// release. The pause over play: Escape opens it with Resume highlighted,
// its buttons in order, what each answers, and what play does meanwhile.
#include <initializer_list>
#include <memory>
#include <vector>

#include "States/Menu/MenuScreens.h"
#include "States/PauseMenu.h"
#include "unit/game/MenuTestSupport.h"

namespace {

using kw::KeyFlags;
using kw::MenuAction;
using kw::MenuScreenId;

KeyFlags only(uint8_t KeyFlags::*key) {
    KeyFlags k;
    k.*key = 1;
    return k;
}

class MenuKeysTest : public kwtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        writeTexmapFile(0);
    }
    // A frame with the key up, then one with it down: one press.
    void tap(uint8_t KeyFlags::*key) {
        menu->handleKeys(KeyFlags{}, 0, 16);
        menu->handleKeys(only(key), 0, 16);
    }
};

struct EscapeCase {
    std::initializer_list<const char*> presses;  // from the main screen
    MenuScreenId after;
    int32_t depth;
};

TEST_F(MenuKeysTest, EscapeGoesBackOneScreenEverywhereButTheMainScreen) {
    const EscapeCase cases[] = {
        {{"newWorld"}, MenuScreenId::Main, 1},
        {{"newWorld", "flat"}, MenuScreenId::Main, 1},  // the memory screen took the terrain screen's place
        {{"loadWorld"}, MenuScreenId::Main, 1},
        {{"loadWorld", "delSelWorld"}, MenuScreenId::Worlds, 2},
        {{"settings", "controls"}, MenuScreenId::Settings, 2},
        {{"settings", "texmap"}, MenuScreenId::Settings, 2},
        {{"connect"}, MenuScreenId::Join, 2},  // the first Escape leaves the address field
        {{"settings"}, MenuScreenId::Main, 1},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(*c.presses.begin());
        touch("World2.dump");
        kw::quitRequested = false;
        open();
        for (const char* p : c.presses) press(p);
        tap(&KeyFlags::escape);
        EXPECT_EQ(menu->getScreen(), c.after);
        EXPECT_EQ(menu->getScreenDepth(), c.depth);
        EXPECT_FALSE(kw::quitRequested);
    }
    tap(&KeyFlags::escape);
    EXPECT_TRUE(kw::quitRequested) << "Escape on the main screen ends the game";
}

TEST_F(MenuKeysTest, EscapeFromSettingsStoresThemAsBackDoes) {
    open();
    press("settings");
    press("night");
    ASSERT_FALSE(kw::fileExists("toggles.settings"));
    tap(&KeyFlags::escape);
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Main);
    EXPECT_TRUE(kw::fileExists("toggles.settings"));
    EXPECT_TRUE(kw::fileExists("general.settings"));
}

TEST_F(MenuKeysTest, AHeldEscapeGoesBackOnceAndTheFirstStartsScreenQuits) {
    open();
    press("settings");
    press("controls");
    menu->handleKeys(KeyFlags{}, 0, 16);
    for (int i = 0; i < 10; ++i) menu->handleKeys(only(&KeyFlags::escape), 0, 16);
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Settings);
    EXPECT_FALSE(kw::quitRequested);

    // Nothing lies below the first start's pack screen.
    kw::removeFile("texmapselection.settings");
    open();
    ASSERT_EQ(menu->getScreen(), MenuScreenId::TexturePack);
    tap(&KeyFlags::escape);
    EXPECT_TRUE(kw::quitRequested);
}

TEST_F(MenuKeysTest, UpAndDownHighlightTheButtonsInOrderAndEnterPressesIt) {
    touch("World2.dump");
    open();
    // Serv, New World, Load World, Settings, Quit, Connect.
    EXPECT_EQ(menu->getHighlight(), -1) << "none until a key moves it";
    menu->tick(16);
    EXPECT_TRUE(log.highlights.empty());
    tap(&KeyFlags::down);
    EXPECT_EQ(menu->getHighlight(), 0);
    tap(&KeyFlags::down);
    tap(&KeyFlags::down);
    EXPECT_EQ(menu->getHighlight(), 2);
    menu->tick(16);
    ASSERT_EQ(log.highlights.size(), 1u);
    const kw::Sprite* load = menu->getScreenBatch().findNamed("loadWorld");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(log.highlights[0].y, load->y);
    EXPECT_EQ(log.highlights[0].x, load->x);
    tap(&KeyFlags::up);
    tap(&KeyFlags::up);
    tap(&KeyFlags::up);
    EXPECT_EQ(menu->getHighlight(), 5) << "Up from the first wraps to the last";
    tap(&KeyFlags::down);
    EXPECT_EQ(menu->getHighlight(), 0) << "Down from the last wraps to the first";
    // A held Down moves once.
    menu->handleKeys(KeyFlags{}, 0, 16);
    for (int i = 0; i < 10; ++i) menu->handleKeys(only(&KeyFlags::down), 0, 16);
    EXPECT_EQ(menu->getHighlight(), 1);
    tap(&KeyFlags::enter);
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Terrain);
    EXPECT_EQ(menu->getHighlight(), -1) << "a new screen starts with none";
    // Still held from the press, Enter does nothing on the new screen.
    for (int i = 0; i < 3; ++i) menu->handleKeys(only(&KeyFlags::enter), 0, 16);
    KeyFlags enterAndDown = only(&KeyFlags::enter);
    enterAndDown.down = 1;
    menu->handleKeys(enterAndDown, 0, 16);
    EXPECT_EQ(menu->getHighlight(), 0);
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Terrain);
    tap(&KeyFlags::enter);
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Memory) << "Enter on the first terrain";
}

TEST_F(MenuKeysTest, EnterHeldFromTheTitleScreenPressesNothing) {
    open();
    for (int i = 0; i < 5; ++i) menu->handleKeys(only(&KeyFlags::enter), 0, 16);
    menu->handleKeys(only(&KeyFlags::down), 0, 16);
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Main);
}

// --- the pause over play ---

class PauseMenuTest : public kwtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        pause = std::make_unique<kw::PauseMenu>(settings, std::make_unique<kwtest::RecordingMenuPlatform>(log));
    }
    kw::PauseOutcome tap(uint8_t KeyFlags::*key) {
        pause->handleKeys(KeyFlags{});
        return pause->handleKeys(only(key));
    }
    std::unique_ptr<kw::PauseMenu> pause;
};

TEST_F(PauseMenuTest, EscapeOpensWithResumeHighlightedAndEscapeResumes) {
    EXPECT_FALSE(pause->isOpen());
    // Escape already down when play began (or still down) opens nothing.
    EXPECT_EQ(pause->handleKeys(only(&KeyFlags::escape)), kw::PauseOutcome::None);
    EXPECT_EQ(tap(&KeyFlags::escape), kw::PauseOutcome::Opened);
    ASSERT_TRUE(pause->isOpen());
    EXPECT_EQ(pause->getHighlight(), 0);
    EXPECT_EQ(kw::buttonActionsInOrder(pause->getScreenBatch()),
              (std::vector<MenuAction>{MenuAction::Resume, MenuAction::LeaveWorld, MenuAction::QuitGame}));
    EXPECT_EQ(kwtest::glyphsAt(pause->getScreenBatch(), kw::scrH - 20), "paused");
    // The held Escape that opened it does not close it.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pause->handleKeys(only(&KeyFlags::escape)), kw::PauseOutcome::None);
    pause->draw();
    EXPECT_EQ(log.overlaysBegun, 1);
    ASSERT_EQ(log.highlights.size(), 1u);
    EXPECT_EQ(log.highlights[0].y, pause->getScreenBatch().findNamed("resume")->y);
    EXPECT_EQ(tap(&KeyFlags::escape), kw::PauseOutcome::Resumed);
    EXPECT_FALSE(pause->isOpen());
    pause->draw();
    EXPECT_EQ(log.overlaysBegun, 1) << "nothing drawn once closed";
}

TEST_F(PauseMenuTest, EachButtonAnswersByKeysAndByClicks) {
    struct Case {
        int downs;
        const char* name;
        kw::PauseOutcome outcome;
    };
    const Case cases[] = {
        {0, "resume", kw::PauseOutcome::Resumed},
        {1, "leaveWorld", kw::PauseOutcome::LeaveWorld},
        {2, "quitGame", kw::PauseOutcome::QuitGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(tap(&KeyFlags::escape), kw::PauseOutcome::Opened);
        for (int i = 0; i < c.downs; ++i) tap(&KeyFlags::down);
        EXPECT_EQ(tap(&KeyFlags::enter), c.outcome);
        EXPECT_FALSE(pause->isOpen());

        ASSERT_EQ(tap(&KeyFlags::escape), kw::PauseOutcome::Opened);
        const kw::Sprite* b = pause->getScreenBatch().findNamed(c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(pause->press(b->x + b->width / 2, kw::scrH - (b->y + b->height / 2)), c.outcome);
        EXPECT_FALSE(pause->isOpen());
    }
    ASSERT_EQ(tap(&KeyFlags::escape), kw::PauseOutcome::Opened);
    EXPECT_EQ(pause->press(2, 2), kw::PauseOutcome::None) << "a click beside the buttons";
    EXPECT_TRUE(pause->isOpen());
}

TEST(PausedPlay, AloneTheWorldStandsTogetherItGoesOnAndTheBodyStandsEitherWay) {
    EXPECT_FALSE(kw::pausedPlay(false).worldRuns);
    EXPECT_FALSE(kw::pausedPlay(false).bodyMoves);
    EXPECT_TRUE(kw::pausedPlay(true).worldRuns);
    EXPECT_FALSE(kw::pausedPlay(true).bodyMoves);
}

}  // namespace
