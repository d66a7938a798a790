// The play scene's handling of keys and buttons on a flat world, with a
// driven clock: one action per click, the left button deciding when both
// are down, f acting once per press, and the item picker. It needs a GL
// context only because the scene builds its renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "Core/GameSettings.h"
#include "Core/Random.h"
#include "Framework/AppGlobals.h"
#include "Framework/Clock.h"
#include "Framework/Pointer.h"
#include "Rendering/HudRenderer.h"
#include "Rendering/LandscapeRenderer.h"
#include "States/LandscapeScene.h"
#include "States/PauseMenu.h"
#include "States/PlayerControl.h"
#include "World/Terrain.h"
#include "World/WorldKeeper.h"
#include "support/HeldKeys.h"
#include "support/TestSupport.h"

namespace {

int32_t pointerX = 0, pointerY = 0;
void fakePointer(int32_t& x, int32_t& y) {
    x = pointerX;
    y = pointerY;
}

// Leaving play writes the changed world into the working directory: a scratch one.
class SceneInputTest : public kwtest::ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        settings = kw::GameSettings{};
        settings.sound = 1;
        // No herd: an animal under the crosshair would take the clicks these tests make.
        settings.animals = 1;
        kw::useManualClock(1000);
        kw::setPointerSource(fakePointer);
        kw::clickReady = false;
        scene = std::make_unique<kw::LandscapeScene>(1, nullptr, kw::TERRAIN_FLAT, false, settings);
        // Land on the flat ground, then look straight down.
        for (int i = 0; i < 200; ++i) frame();
        for (int i = 0; i < 6; ++i) scene->handleMouse(0, 100, 0, kw::MouseButtons{}, 12);
        frame();
    }
    void TearDown() override {
        scene.reset();
        kw::setPointerSource(nullptr);
        kw::setClockSource(nullptr);
        ScratchDirTest::TearDown();
    }
    void frame(const kw::KeyFlags& keys = {}, const kw::MouseButtons& buttons = {}) {
        kw::advanceManualClock(12);
        scene->handleKeys(keys, 0, 12);
        scene->handleActions(kwtest::heldByDefault(keys), 12);
        scene->handleMouse(0, 0, 0, buttons, 12);
        scene->tick(12);
    }
    uint8_t cell(int x, int y, int z) { return scene->getTerrain().getBlockOrAir(x, y, z); }

    kw::GameSettings settings;
    std::unique_ptr<kw::LandscapeScene> scene;
};

TEST_F(SceneInputTest, TheGroundUnderTheFeetIsSelected) {
    const kw::BlockPos* selected = scene->getRenderer().getSelected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(*selected, kw::BlockPos(128, 1, 128));
    EXPECT_EQ(scene->getRenderer().getSelectedFace(), kw::FACE_TOP);
    EXPECT_LT(scene->selectedBlockDistance(), 3.0f);
}

TEST_F(SceneInputTest, AHeldButtonActsOnceAndBothButtonsDig) {
    const uint8_t ground = cell(128, 0, 128);
    ASSERT_NE(ground, 0);
    kw::MouseButtons both;
    both.left = both.right = 1;
    for (int i = 0; i < 10; ++i) frame({}, both);
    EXPECT_EQ(cell(128, 1, 128), 0) << "left decides: a dig";
    EXPECT_EQ(cell(128, 0, 128), ground) << "one action only, and the bottom layer stays";

    // Release, then place with the right button: the selected block is now the bottom one.
    frame();
    kw::MouseButtons right;
    right.right = 1;
    for (int i = 0; i < 10; ++i) frame({}, right);
    EXPECT_EQ(cell(128, 1, 128), 1) << "the held cube item 0 is cell value 1";
    EXPECT_EQ(cell(128, 2, 128), 0) << "one put per press";
}

TEST_F(SceneInputTest, NoClickBeforeBothButtonsWereUp) {
    kw::clickReady = false;
    kw::MouseButtons left;
    left.left = 1;
    const uint8_t before = cell(128, 1, 128);
    for (int i = 0; i < 5; ++i) frame({}, left);
    EXPECT_EQ(cell(128, 1, 128), before);
    frame();
    frame({}, left);
    EXPECT_EQ(cell(128, 1, 128), 0);
}

TEST_F(SceneInputTest, FHeldForTenFramesTogglesFlyingOnce) {
    kw::KeyFlags f;
    f.f = 1;
    for (int i = 0; i < 10; ++i) frame(f);
    EXPECT_TRUE(scene->getMovement().isFlying());
    frame();
    frame(f);
    EXPECT_FALSE(scene->getMovement().isFlying());
}

TEST_F(SceneInputTest, ThePickerChoosesAnItemAndClosesWithoutTurningTheView) {
    kw::KeyFlags enter;
    enter.enter = 1;
    // From a level view: looking down at the pitch limit could not move anyway.
    for (int i = 0; i < 6; ++i) scene->handleMouse(0, -100, 0, kw::MouseButtons{}, 12);
    while (scene->getCamera().getForward().y > 0.05f) scene->handleMouse(0, 5, 0, kw::MouseButtons{}, 12);
    ASSERT_LT(std::fabs(scene->getCamera().getForward().y), 0.2f);
    frame(enter);
    EXPECT_TRUE(scene->isPickerOpen());
    const kw::Vec3 forward = scene->getCamera().getForward();
    scene->handleMouse(50, 50, 0, kw::MouseButtons{}, 12);
    scene->handleMouse(-40, -30, 0, kw::MouseButtons{}, 12);
    EXPECT_EQ(scene->getCamera().getForward(), forward) << "no looking around with the picker open";

    // A click outside every area keeps the picker open.
    kw::MouseButtons left;
    left.left = 1;
    pointerX = 10;
    pointerY = 200;
    frame({}, left);
    EXPECT_TRUE(scene->isPickerOpen());
    frame();
    // Column 2, row 1 of the cube grid at 800 x 480 (cells of 60 from x = 160).
    pointerX = 160 + 2 * 60 + 5;
    pointerY = 60 + 5;
    frame({}, left);
    EXPECT_FALSE(scene->isPickerOpen());
    EXPECT_EQ(scene->getSelectedItem(), 10);
}

// The picker fills the held slot and names the item under the pointer; the
// number keys and the wheel choose a slot, once per press and notch; the
// middle button takes the ground under the crosshair into the held slot.
TEST_F(SceneInputTest, ThePickerTheSlotKeysTheWheelAndTheMiddleButtonWorkTheHotbar) {
    kw::KeyFlags enter;
    enter.enter = 1;
    frame(enter);
    ASSERT_TRUE(scene->isPickerOpen());
    frame();
    // Column 2, row 1 of the cube grid at 800 x 480: item 10, water.
    pointerX = 160 + 2 * 60 + 5;
    pointerY = 60 + 5;
    frame();
    EXPECT_EQ(scene->getHud().getPickerName(), "Water");
    kw::MouseButtons left;
    left.left = 1;
    frame({}, left);
    ASSERT_FALSE(scene->isPickerOpen());
    EXPECT_EQ(scene->getHud().getPickerName(), "");
    EXPECT_EQ(scene->getSelectedItem(), 10);
    frame();

    auto hold = [&](int32_t key, int frames) {
        for (int i = 0; i < frames; ++i) {
            scene->handleActions(kwtest::heldByDefault({}, {key}), 12);
            scene->tick(12);
        }
        scene->handleActions(kwtest::heldByDefault({}), 12);
    };
    hold('3', 5);
    EXPECT_EQ(scene->getHotbar().held, 2);
    EXPECT_EQ(scene->getSelectedItem(), 0);
    EXPECT_EQ(scene->getHud().getCurrentItem(), 0);
    hold('1', 1);
    EXPECT_EQ(scene->getHud().getCurrentItem(), 10);
    scene->handleMouse(0, 0, +1, kw::MouseButtons{}, 12);  // wheel up: the slot before, round the start
    EXPECT_EQ(scene->getHotbar().held, 8);
    scene->handleMouse(0, 0, -1, kw::MouseButtons{}, 12);
    scene->handleMouse(0, 0, -1, kw::MouseButtons{}, 12);
    EXPECT_EQ(scene->getHotbar().held, 1);
    hold('1', 1);

    kw::MouseButtons middle;
    middle.middle = 1;
    for (int i = 0; i < 5; ++i) frame({}, middle);
    EXPECT_EQ(scene->getSelectedItem(), 0) << "the grass under the feet, item 0";
    EXPECT_EQ(scene->getHud().getCurrentItem(), 0);
    EXPECT_EQ(scene->getHotbar().items[1], 0);
    EXPECT_EQ(cell(128, 1, 128), 1) << "picking changes no cell";
}

TEST_F(SceneInputTest, PHeldTogglesTheHudOnce) {
    kw::KeyFlags p;
    p.p = 1;
    for (int i = 0; i < 10; ++i) frame(p);
    EXPECT_TRUE(scene->getHud().isHidden());
    frame();
    frame(p);
    EXPECT_FALSE(scene->getHud().isHidden());
}

TEST_F(SceneInputTest, LeavingPlayWritesAChangedNewWorldAndNothingElse) {
    scene.reset();
    EXPECT_FALSE(kw::fileExists("World1.dump")) << "an untouched new world is not written";

    scene = std::make_unique<kw::LandscapeScene>(1, nullptr, kw::TERRAIN_FLAT, false, settings);
    for (int i = 0; i < 200; ++i) frame();
    for (int i = 0; i < 6; ++i) scene->handleMouse(0, 100, 0, kw::MouseButtons{}, 12);
    kw::MouseButtons left;
    left.left = 1;
    frame();
    frame({}, left);
    ASSERT_EQ(cell(128, 1, 128), 0);
    scene.reset();
    EXPECT_TRUE(kw::fileExists("World1.dump"));
    EXPECT_TRUE(kw::fileExists("World1.dump.spawnpos"));

    // Loading it back shows the hole.
    scene = std::make_unique<kw::LandscapeScene>("World1.dump", nullptr, false, settings);
    EXPECT_EQ(cell(128, 1, 128), 0);
    EXPECT_EQ(cell(127, 1, 128), 1);
}

// The Controls screen's field of view holds in a loaded world as in a new
// one: 100 is a half-angle of 70 degrees, 1 / tan 70 = 0.36397.
TEST_F(SceneInputTest, ALoadedWorldIsSeenWithTheChosenFieldOfView) {
    kw::MouseButtons left;
    left.left = 1;
    frame();
    frame({}, left);
    scene.reset();
    ASSERT_TRUE(kw::fileExists("World1.dump"));
    settings.controls.fieldOfView = 100;
    scene = std::make_unique<kw::LandscapeScene>("World1.dump", nullptr, false, settings);
    EXPECT_NEAR(scene->getCamera().projection.get(1, 1), 0.36397f, 1e-4f);
    scene = std::make_unique<kw::LandscapeScene>(1, nullptr, kw::TERRAIN_FLAT, false, settings);
    EXPECT_NEAR(scene->getCamera().projection.get(1, 1), 0.36397f, 1e-4f);
}

// A loaded world stands the player in the saved cell's centre: beside a
// wall to the west the first step west still moves (at the cell's corner
// it would start against the wall), and the body starts in free cells.
TEST_F(SceneInputTest, ALoadedWorldStandsThePlayerFreeInTheSavedCell) {
    kw::MouseButtons left;
    left.left = 1;
    frame();
    frame({}, left);
    // A wall west of the column the eye stood in, and the eye saved low in its cell.
    for (int32_t y = 1; y <= 3; ++y) scene->getTerrain().setBlock(127, y, 130, 1);
    scene.reset();
    const unsigned char spawn[12] = {128, 0, 0, 0, 2, 0, 0, 0, 130, 0, 0, 0};
    writeBytes("World1.dump.spawnpos", std::vector<unsigned char>(spawn, spawn + 12));
    scene = std::make_unique<kw::LandscapeScene>("World1.dump", nullptr, false, settings);
    const kw::Vec3 eye = scene->getCamera().getPosition();
    EXPECT_EQ(eye.x, 128.5f);
    EXPECT_EQ(eye.y, 3.5f) << "on the ground at y 1, not with the feet in it";
    EXPECT_EQ(eye.z, 130.5f);
    // Face west (-x) and take three steps.
    scene->getCamera().rotate(kw::Vec3(0, 1, 0), 1.5707964f);
    if (scene->getCamera().getForward().x > 0) scene->getCamera().rotate(kw::Vec3(0, 1, 0), 3.1415927f);
    ASSERT_LT(scene->getCamera().getForward().x, -0.99f);
    kw::KeyFlags w;
    w.w = 1;
    for (int i = 0; i < 3; ++i) frame(w);
    EXPECT_GT(eye.x - scene->getCamera().getPosition().x, 0.1f) << "the steps moved the player";
    EXPECT_FALSE(scene->getMovement().isFalling());
}

// Escape pauses play alone: the body stands still under held keys and
// gravity, the world's time stands (no autosave comes due), and a click is
// no dig. Escape again resumes, and Quit game ends the game.
TEST_F(SceneInputTest, EscapePausesPlayAloneAndEscapeAgainResumes) {
    kw::MouseButtons left;
    left.left = 1;
    frame();
    frame({}, left);
    ASSERT_EQ(cell(128, 1, 128), 0);
    kw::KeyFlags escape;
    escape.escape = 1;
    frame();
    frame(escape);
    ASSERT_TRUE(scene->getPause().isOpen());
    const kw::Vec3 eye = scene->getCamera().getPosition();
    kw::KeyFlags walk;
    walk.w = 1;
    walk.a = 1;
    kw::advanceManualClock(6 * 60 * 1000);
    for (int i = 0; i < 50; ++i) frame(walk);
    EXPECT_EQ(scene->getCamera().getPosition(), eye) << "the body stands still";
    EXPECT_FALSE(kw::fileExists("World1.dump")) << "no autosave while the world stands";
    kw::MouseButtons right;
    right.right = 1;
    frame();
    frame({}, right);
    frame({}, left);
    EXPECT_EQ(cell(128, 1, 128), 0) << "a click on the pause puts nothing";

    frame();
    frame(escape);
    EXPECT_FALSE(scene->getPause().isOpen());
    frame();
    EXPECT_TRUE(kw::fileExists("World1.dump")) << "the world goes on: the autosave was due";
    for (int i = 0; i < 5; ++i) frame(walk);
    EXPECT_NE(scene->getCamera().getPosition(), eye);

    // Up from Resume wraps to Quit game.
    frame(escape);
    kw::KeyFlags up;
    up.up = 1;
    kw::KeyFlags enter;
    enter.enter = 1;
    frame();
    frame(up);
    frame();
    frame(enter);
    EXPECT_TRUE(kw::quitRequested);
    kw::quitRequested = false;
}

// Enter on Resume, held a few frames as a finger does, goes back to play
// without opening the picker; pressed again in play, it opens it.
TEST_F(SceneInputTest, EnterOnResumeOpensNoPickerUntilPressedAgain) {
    kw::KeyFlags escape;
    escape.escape = 1;
    kw::KeyFlags enter;
    enter.enter = 1;
    frame();
    frame(escape);
    frame();
    ASSERT_TRUE(scene->getPause().isOpen());
    for (int i = 0; i < 6; ++i) frame(enter);
    EXPECT_FALSE(scene->getPause().isOpen());
    EXPECT_FALSE(scene->isPickerOpen()) << "the Enter that resumed opened the picker";
    frame();
    frame(enter);
    EXPECT_TRUE(scene->isPickerOpen());
}

// A save that fails is said on standard output and on the HUD for five
// seconds, and the change stays for the next save.
TEST_F(SceneInputTest, AFailedAutosaveIsSaidAndTriedAgain) {
    kw::MouseButtons left;
    left.left = 1;
    frame();
    frame({}, left);
    ASSERT_EQ(cell(128, 1, 128), 0);
    // A directory with content where the spawn file must go: even root cannot replace it.
    ASSERT_TRUE(std::filesystem::create_directories("World1.dump.spawnpos/x"));
    const std::string line = "World not saved: could not write World1.dump's spawn position (Is a directory)";

    kw::advanceManualClock(5 * 60 * 1000);
    testing::internal::CaptureStdout();
    frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line + "\n");
    EXPECT_EQ(scene->getHud().noticeAt(kw::ticks()), line);
    EXPECT_EQ(scene->getHud().noticeAt(kw::ticks() + 4900), line);
    EXPECT_EQ(scene->getHud().noticeAt(kw::ticks() + 5100), "");
    EXPECT_TRUE(scene->getKeeper().hasUnsavedChanges());

    std::filesystem::remove_all("World1.dump.spawnpos");
    kw::advanceManualClock(5 * 60 * 1000);
    testing::internal::CaptureStdout();
    frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(scene->getKeeper().hasUnsavedChanges());
    EXPECT_TRUE(kw::fileExists("World1.dump.spawnpos"));
}

}  // namespace
