// The worlds screen: stepping through the numbered slots, loading and
// deleting, and the slot queries behind it.
#include "unit/game/MenuTestSupport.h"

#include "World/EditJournal.h"
#include "World/WorldFiles.h"
#include "World/WorldSlots.h"

namespace {

using kw::MenuMode;
using kw::MenuScreenId;
using Strings = std::vector<std::string>;

// Drives the worlds screen by its named buttons and checks the outcome in the menu's state, in the
// drawn glyphs and on disk. A test first touches dump files, then opens the menu and either
// presses loadWorld or sets a slot and pushes the worlds screen itself. Which slot numbers have a
// file decides the label, the step buttons and where a deletion leads. Loading ends as a line in
// the log, because the recording platform notes the entry instead of starting a world. The last
// two tests ask the slot queries directly, without a menu.
class MenuSlots : public kwtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Without this file the menu opens on the texture pack choice, and the tests would not
        // find the main screen's buttons.
        writeTexmapFile(0);
    }
    // Adds one-byte files to those already there; a second call in the same test does not clear
    // the first set.
    void worlds(std::initializer_list<int> slots) {
        for (int n : slots) touch("World" + std::to_string(n) + ".dump");
    }
    // The text comes back in lower case and without spaces, so the label "World2" reads "world2".
    std::string label() const { return kwtest::glyphsAt(menu->getOverlayBatch(), 480 - 38); }
};

TEST_F(MenuSlots, NoWorldsShowsEmptyAndRefusesLoadAndDelete) {
    // FromPlay puts loadWorld on the main screen although no world is saved, which is how the
    // empty worlds screen can be reached here.
    open(MenuMode::FromPlay);
    press("loadWorld");
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Worlds);
    EXPECT_EQ(label(), "empty");
    EXPECT_EQ(names(), (Strings{"backToMain", "delSelWorld", "loadSelWorld", "loadSelWorldServer"}));
    press("loadSelWorld");
    press("delSelWorld");
    EXPECT_FALSE(menu->getServerFlag());
    press("loadSelWorldServer");
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Worlds);
    EXPECT_TRUE(menu->getServerFlag()) << "the server choice is set before the worlds are counted";
    press("backToMain");
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Main);
}

TEST_F(MenuSlots, StepsBetweenWorldsTwoAndFive) {
    worlds({2, 5});
    open();
    // The slot is set before the screen is made, so it starts on world 2, the lowest one, and has
    // nothing to step back to.
    menu->setSelectedSlot(2);
    menu->pushScreen(kw::makeWorldsScreen());
    EXPECT_FALSE(hasButton("previousWorld"));
    EXPECT_TRUE(hasButton("nextWorld"));
    EXPECT_EQ(label(), "world2");
    press("nextWorld");
    // Slots 3 and 4 have no file, so one press goes from 2 straight to 5.
    EXPECT_EQ(menu->getSelectedSlot(), 5);
    EXPECT_TRUE(hasButton("previousWorld"));
    EXPECT_FALSE(hasButton("nextWorld"));
    EXPECT_EQ(label(), "world5");
    press("previousWorld");
    EXPECT_EQ(menu->getSelectedSlot(), 2);
}

TEST_F(MenuSlots, OpeningOnAMissingSlotMovesToAnExistingOne) {
    worlds({3});
    open();
    press("loadWorld");
    // The test never sets a slot, so the 3 comes from the screen moving to the one world that
    // exists.
    EXPECT_EQ(menu->getSelectedSlot(), 3);
    EXPECT_FALSE(hasButton("previousWorld"));
    EXPECT_TRUE(hasButton("nextWorld"));
    EXPECT_EQ(label(), "world3");
}

TEST_F(MenuSlots, WorldsScreenLayoutAt800x480) {
    worlds({1, 2});
    open();
    press("loadWorld");
    // 40 pixels below the usual column: rows 480 - 76 - 40 - 76i.
    const struct {
        const char* action;
        int32_t x, y, w;
    } boxes[] = {
        {"nextWorld", 250, 288, 300},   {"loadSelWorld", 250, 212, 220}, {"loadSelWorldServer", 470, 212, 80},
        {"delSelWorld", 250, 136, 300}, {"backToMain", 250, 60, 300},
    };
    // Row i = 1 gives 480 - 76 - 40 - 76 = 288, and i = 4 gives 60. The two load buttons share row
    // 2: 250 + 220 = 470, and 220 + 80 fills the usual width of 300.
    for (const auto& b : boxes) {
        const kw::Sprite* s = menu->getScreenBatch().findNamed(b.action);
        ASSERT_NE(s, nullptr) << b.action;
        EXPECT_EQ(s->x, b.x) << b.action;
        EXPECT_EQ(s->y, b.y) << b.action;
        EXPECT_EQ(s->width, b.w) << b.action;
    }
    // The label at (800 / 2 - 80, 480 - 38).
    EXPECT_EQ(menu->getOverlayBatch().getSprites()[0].x, 320);
}

TEST_F(MenuSlots, LoadGoesThroughMemoryAndLoadingText) {
    worlds({2});
    open();
    press("loadWorld");
    press("loadSelWorldServer");
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Memory);
    EXPECT_EQ(menu->getMemoryPurpose(), kw::MemoryPurpose::LoadWorld);
    press("performance");
    // Entering takes two ticks: after the first the loading text stands on the screen, after the
    // second the platform has been told to enter. The closing 1 in the log is the server choice.
    menu->tick(16);
    EXPECT_EQ(kwtest::glyphsAt(menu->getScreenBatch(), 235), "connectclientto");
    menu->tick(16);
    EXPECT_EQ(log.entered, Strings{"saved World2.dump 1"});
}

TEST_F(MenuSlots, TimelapseIsOfferedForAWorldWhoseJournalHoldsAChangeAndSkipsTheMemoryScreen) {
    worlds({2, 4});
    // The journal's name is the dump's name plus ".journal". It holds one record and is closed
    // before the menu opens; World2 gets none, so the button must appear only after the step to
    // slot 4.
    kw::JournalWriter writer("World4.dump.journal");
    ASSERT_TRUE(writer.open());
    kw::JournalRecord change;
    change.x = 1;
    change.after = 3;
    writer.append(change);
    writer.close();
    open();
    menu->setSelectedSlot(2);
    menu->pushScreen(kw::makeWorldsScreen());
    EXPECT_FALSE(hasButton("timelapseSelWorld"));
    press("nextWorld");
    ASSERT_TRUE(hasButton("timelapseSelWorld"));
    // Beside Load at 800 x 480, in the label's own words.
    const kw::Sprite* s = menu->getScreenBatch().findNamed("timelapseSelWorld");
    // The server button ends at 470 + 80 = 550; 20 pixels on is 570, and 570 + 220 = 790 still
    // fits the 800.
    EXPECT_EQ(s->x, 570);
    EXPECT_EQ(s->y, 212);
    EXPECT_EQ(s->width, 220);
    press("timelapseSelWorld");
    menu->tick(16);
    EXPECT_EQ(kwtest::glyphsAt(menu->getScreenBatch(), 235), "loadingworld");
    menu->tick(16);
    EXPECT_EQ(log.entered, Strings{"timelapse World4.dump"});
}

TEST_F(MenuSlots, DeletingChoosesNearestBelowThenLowestThenMain) {
    worlds({1, 3, 5});
    for (const char* suffix : {".spawnpos", ".entities", ".edescr", ".animals", ".adescr"}) {
        touch(std::string("World3.dump") + suffix);
        touch(std::string("World1.dump") + suffix);
    }
    // Begins like the world's own files but has none of their suffixes, so it shows that deleting
    // does not sweep away everything starting with World3.dump.
    touch("World3.dump.other");
    open();
    menu->setSelectedSlot(3);
    menu->pushScreen(kw::makeWorldsScreen());
    press("delSelWorld");
    press("confirmDelete");
    EXPECT_EQ(menu->getSelectedSlot(), 1);
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Worlds);
    for (const char* suffix : {"", ".spawnpos", ".entities", ".edescr", ".animals", ".adescr"}) {
        EXPECT_FALSE(kw::fileExists((std::string("World3.dump") + suffix).c_str())) << suffix;
        EXPECT_TRUE(kw::fileExists((std::string("World1.dump") + suffix).c_str())) << suffix;
    }
    EXPECT_TRUE(kw::fileExists("World3.dump.other"));

    // Nothing lies below slot 1, so the choice falls to the lowest world left, 5. Once that is
    // deleted too, no world remains and the menu returns to the main screen.
    press("delSelWorld");
    press("confirmDelete");
    EXPECT_EQ(menu->getSelectedSlot(), 5);
    EXPECT_EQ(label(), "world5");
    press("delSelWorld");
    press("confirmDelete");
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Main);
    EXPECT_FALSE(hasButton("loadWorld"));
}

// Delete asks "Delete World3?" first; Keep, or Escape, leaves every file
// and the selection as they were.
TEST_F(MenuSlots, DeleteAsksFirstAndKeepLeavesEverything) {
    worlds({1, 3});
    for (const char* suffix : {".spawnpos", ".entities", ".edescr", ".animals", ".adescr"})
        touch(std::string("World3.dump") + suffix);
    open();
    menu->setSelectedSlot(3);
    menu->pushScreen(kw::makeWorldsScreen());
    // Both answers must change nothing, so the second round can run on the files and the selection
    // of the first.
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Keep");
        press("delSelWorld");
        ASSERT_EQ(menu->getScreen(), MenuScreenId::ConfirmDelete);
        EXPECT_EQ(kwtest::glyphsAt(menu->getScreenBatch(), kw::scrH - 20), "deleteworld3?");
        EXPECT_TRUE(hasButton("confirmDelete"));
        EXPECT_TRUE(hasButton("keepWorld"));
        EXPECT_TRUE(kw::fileExists("World3.dump")) << "nothing goes before the answer";
        if (byEscape) {
            kw::KeyFlags escape;
            escape.escape = 1;
            // A frame with no key down comes first, so that Escape counts as newly pressed, just
            // as press() releases the mouse button before holding it.
            menu->handleKeys(kw::KeyFlags{}, 0, 16);
            menu->handleKeys(escape, 0, 16);
        } else {
            press("keepWorld");
        }
        EXPECT_EQ(menu->getScreen(), MenuScreenId::Worlds);
        EXPECT_EQ(menu->getSelectedSlot(), 3);
        for (const char* suffix : {"", ".spawnpos", ".entities", ".edescr", ".animals", ".adescr"})
            EXPECT_TRUE(kw::fileExists((std::string("World3.dump") + suffix).c_str())) << suffix;
    }
}

TEST_F(MenuSlots, SlotQueriesIgnoreNumbersOutsideOneTo64) {
    worlds({0, 65, 100});
    EXPECT_EQ(kw::countWorlds(), 0);
    EXPECT_EQ(kw::firstFreeSlot(), 1);
    EXPECT_EQ(kw::slotLabel(1), "Empty");
    // The files 0, 65 and 100 are still there, so 4 is the only valid slot among four files.
    worlds({4});
    EXPECT_EQ(kw::slotAfterDeletion(2), 4);  // World0.dump is no slot
    EXPECT_EQ(kw::countWorlds(), 1);
    EXPECT_EQ(kw::slotLabel(4), "World4");
}

TEST_F(MenuSlots, FirstFreeSlotWithAGapAndWhenFull) {
    worlds({1, 2, 4, 10});
    EXPECT_EQ(kw::firstFreeSlot(), 3);
    for (int n = 1; n <= 64; ++n) touch("World" + std::to_string(n) + ".dump");
    EXPECT_EQ(kw::countWorlds(), 64);
    // With every slot taken the answer is the last slot, not an invalid number, so a result of 64
    // does not prove that slot 64 is free.
    EXPECT_EQ(kw::firstFreeSlot(), 64);
    // At either end the step queries return the slot they were given.
    EXPECT_EQ(kw::nextExistingSlot(64), 64);
    EXPECT_EQ(kw::previousExistingSlot(1), 1);
}

}  // namespace
