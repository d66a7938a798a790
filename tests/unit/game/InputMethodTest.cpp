// The input schemes with a recording scene: which class each setting
// builds, and the order in which a press reaches the controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "States/AltIM.h"
#include "States/DefaultIM.h"
#include "States/InputMethodFactory.h"
#include "States/PcIM.h"
#include "States/PlayerControl.h"
#include "States/ScenePresses.h"
#include "World/MovementWorld.h"
#include "World/Terrain.h"

using namespace kw;

namespace {

// Answers queries from plain flags that a test may set, and appends each command to the log.
// Queries are not logged, so the log shows just what a press caused, in order.
class PressLog : public IScenePresses {
public:
    bool isPickerOpen() const override { return pickerOpen; }
    bool isPickerChosen() const override { return pickerChosen; }
    void openPicker() override {
        pickerOpen = true;
        // A newly opened picker has no choice yet, so it will accept a press.
        pickerChosen = false;
        log.push_back("openPicker");
    }
    void closePicker() override {
        pickerOpen = pickerChosen = false;
        log.push_back("closePicker");
    }
    void pickItem(int32_t x, int32_t y) override {
        log.push_back("pickItem " + std::to_string(x) + "," + std::to_string(y));
    }
    void setDigMode(bool dig) override {
        digMode = dig;
        log.push_back(dig ? "dig" : "place");
    }
    bool getDigMode() const override { return digMode; }
    void doAction() override { log.push_back("doAction"); }
    void openMenu() override { log.push_back("openMenu"); }

    // The picker starts open and chosen so that a scheme closing it on construction makes a
    // visible change.
    bool pickerOpen = true, pickerChosen = true, digMode = true;
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

class InputSchemes : public ::testing::Test {
protected:
    void SetUp() override {
        useManualClock(1000);
        terrain = std::make_unique<Terrain>(TERRAIN_FLAT, 0);
        camera = std::make_unique<Camera>(40.0f, Vec3(128.5f, 3.0f, 128.5f), Vec3(0, 0, 1), Vec3(0, 1, 0));
        // The body starts where the camera is, so the two agree before the first movement.
        body.position = camera->getPosition();
        world = std::make_unique<MovementWorld>(terrain.get(), nullptr);
        movement = std::make_unique<PlayerControl>(camera.get(), &body, world.get());
    }
    void TearDown() override { setClockSource(nullptr); }
    std::unique_ptr<InputMethod> make(int32_t setting) {
        auto im = createInputMethod(setting, &scene, 1, movement.get(), camera.get());
        // Building a scheme closes the picker, which is logged. Clearing here leaves the tests
        // with what their own presses cause. The scheme comes back unarmed, so a test calls
        // release before its first effective press.
        scene.log.clear();
        return im;
    }

    PressLog scene;
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<Camera> camera;
    // Lent by address to the movement, which is declared later and so destroyed earlier.
    PlayerBody body;
    std::unique_ptr<MovementWorld> world;
    std::unique_ptr<PlayerControl> movement;
};

}  // namespace

TEST_F(InputSchemes, SettingChoosesTheClassAndItsFlag) {
    enum Kind { Default, Alt, Pc };
    struct Case {
        int32_t setting;
        Kind kind;
        bool flag;
    };
    // Settings 0 to 5 have a meaning of their own; 6, 99 and the negative -7 fall back to the
    // default scheme without its flag.
    for (const Case& c : {Case{0, Default, false}, Case{1, Default, true}, Case{2, Alt, false}, Case{3, Pc, false},
                          Case{4, Default, false}, Case{5, Alt, true}, Case{6, Default, false},
                          Case{-7, Default, false}, Case{99, Default, false}}) {
        SCOPED_TRACE(c.setting);
        // Reset for each row, since the scheme built in the row before has closed the picker.
        scene.pickerOpen = scene.pickerChosen = true;
        auto im = createInputMethod(c.setting, &scene, 2, movement.get(), camera.get());
        EXPECT_FALSE(scene.pickerOpen);  // every scheme starts with the picker closed
        EXPECT_FALSE(im->isArmed());
        switch (c.kind) {
            case Default: {
                auto* d = dynamic_cast<DefaultIM*>(im.get());
                // An assertion, not an expectation, because the next line dereferences the
                // pointer.
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->isOpposed(), c.flag);
                break;
            }
            case Alt: {
                auto* a = dynamic_cast<AltIM*>(im.get());
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->hasPad(), c.flag);
                break;
            }
            case Pc: EXPECT_NE(dynamic_cast<PcIM*>(im.get()), nullptr); break;
        }
    }
}

TEST_F(InputSchemes, PressBeforeTheFirstReleaseIsIgnored) {
    for (int32_t setting = 0; setting <= 5; ++setting) {
        SCOPED_TRACE(setting);
        auto im = make(setting);
        // Open with nothing chosen: the state in which a press should pick an item, so an empty
        // log can only come from the scheme being unarmed.
        scene.pickerOpen = true;
        scene.pickerChosen = false;
        im->press(300, 200, 16);
        EXPECT_EQ(scene.log, Strings{});
        im->release();
        im->press(300, 200, 16);
        EXPECT_EQ(scene.log, (Strings{"pickItem 300,200"}));
    }
}

TEST_F(InputSchemes, OpenPickerTakesNoSecondChoice) {
    auto im = make(0);
    im->release();
    // Set after the release, because a release with a chosen picker would already close it and log
    // that.
    scene.pickerOpen = scene.pickerChosen = true;
    im->press(300, 200, 16);
    EXPECT_EQ(scene.log, Strings{});
    im->release();  // the chosen picker closes with the press
    EXPECT_EQ(scene.log, (Strings{"closePicker"}));
}

TEST_F(InputSchemes, MenuAndPickerButtons) {
    for (int32_t setting : {0, 3, 5}) {
        SCOPED_TRACE(setting);
        auto im = make(setting);
        scene.pickerOpen = false;
        im->release();
        const InputLayout& l = im->getLayout();
        im->press(l.menu.centreX(), l.menu.centreY(), 16);
        // No release in between: opening the menu does not make the scheme wait for one.
        im->press(l.picker.centreX(), l.picker.centreY(), 16);
        EXPECT_EQ(scene.log, (Strings{"openMenu", "openPicker"}));
    }
}

TEST_F(InputSchemes, TapClicksOnTheWorldWhenThePressEnds) {
    auto im = make(0);
    scene.pickerOpen = false;
    im->release();
    im->press(400, 100, 16);
    // The press is merely remembered. The click follows on release, and a second release finds
    // nothing left to act on.
    EXPECT_EQ(scene.log, Strings{});
    im->release();
    EXPECT_EQ(scene.log, (Strings{"doAction"}));
    im->release();  // no press recorded: nothing
    EXPECT_EQ(scene.log, (Strings{"doAction"}));
}

TEST_F(InputSchemes, PointerSchemeClicksOncePerPress) {
    auto im = make(3);
    scene.pickerOpen = false;
    im->release();
    im->press(400, 100, 16);
    // The same press still held, so it adds no click. After the release, the press at 410 gives
    // the second one.
    im->press(400, 100, 16);
    im->release();
    im->press(410, 100, 16);
    EXPECT_EQ(scene.log, (Strings{"doAction", "doAction"}));
}

TEST_F(InputSchemes, SecondJumpPressWithin200msTogglesFlying) {
    auto im = make(0);
    scene.pickerOpen = false;
    im->release();
    const PressArea jump = im->getLayout().jump;
    im->press(jump.centreX(), jump.centreY(), 16);
    EXPECT_TRUE(movement->isJumping());
    // Were it still armed, holding the button would count as the second press in the next frame.
    EXPECT_FALSE(im->isArmed());  // waits for the release
    im->release();
    advanceManualClock(199);
    im->press(jump.centreX(), jump.centreY(), 16);
    EXPECT_TRUE(movement->isFlying());
    im->release();
    // The window is measured from the last jump press, and 200 ms is already outside it where 199
    // was inside.
    advanceManualClock(200);
    im->press(jump.centreX(), jump.centreY(), 16);
    EXPECT_TRUE(movement->isFlying());  // too late for a double press: a jump
}

TEST_F(InputSchemes, DigToggleSwitchesBetweenDigAndPlace) {
    auto im = make(0);
    scene.pickerOpen = false;
    im->release();
    const PressArea t = im->getLayout().digToggle;
    im->press(t.centreX(), t.centreY(), 16);
    // The recording scene starts in dig mode, so one toggle leads to placing.
    EXPECT_EQ(scene.log, (Strings{"place"}));
}

TEST_F(InputSchemes, MoveStickAboveItsCentreWalksForward) {
    auto im = make(0);
    scene.pickerOpen = false;
    im->release();
    const PressArea s = im->getLayout().moveStick;
    const float z0 = camera->getPosition().z;
    // Two pixels below the stick's upper edge, so well above its centre. The camera looks along
    // +z, which makes a larger z the sign of walking forward, and the step is taken within the
    // press itself.
    im->press(s.centreX(), s.y + 2, 16);
    EXPECT_GT(camera->getPosition().z, z0);
    EXPECT_EQ(scene.log, Strings{});
}
