/*
 * Lays out the on-screen controls and turns presses into movement, looking and scene actions.
 * press offers a position to the controls in a fixed order and stops at the one that takes it; a
 * scheme's moveInput and lookInput sit within that order. The held flags set by the sticks last
 * until release, so a finger that slides off a stick cannot set off jump, menu or picker.
 */
#include "States/InputMethod.h"

#include <cstdlib>

#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "States/PlayerControl.h"
#include "States/ScenePresses.h"

namespace kw {

namespace {

constexpr float STICK_MOVE_GAIN = 0.2f;
constexpr float STICK_LOOK_GAIN = 4.0f;
constexpr float TURN_RADIANS = 0.00025f;

}  // namespace

InputLayout layoutInput(int32_t width, int32_t height, int32_t scale, bool mirrored) {
    const int32_t s = scale > 0 ? scale : 1;
    // For an 854 by 480 window at scale 1, unmirrored, the sticks start at y 368, the left one at
    // x 16 and the right one at x 742; jump then sits at 770, 312.
    const int32_t stick = 96 * s, margin = 16 * s, button = 40 * s;
    InputLayout l;
    const int32_t stickY = height - margin - stick;
    PressArea left{margin, stickY, stick, stick};
    PressArea right{width - margin - stick, stickY, stick, stick};
    l.moveStick = mirrored ? right : left;
    l.lookStick = mirrored ? left : right;
    // Jump above the look stick, the dig toggle above the move stick.
    l.jump = {l.lookStick.centreX() - button / 2, stickY - margin - button, button, button};
    l.digToggle = {l.moveStick.centreX() - button / 2, stickY - margin - button, button, button};
    l.menu = {0, 0, button, button};
    l.picker = {button + margin, 0, button, button};
    // The pad takes the move stick's square: a cross of four buttons.
    const int32_t third = stick / 3;
    const PressArea& m = l.moveStick;
    l.pad[0] = {m.x, m.y + third, third, third};
    l.pad[1] = {m.x + 2 * third, m.y + third, third, third};
    l.pad[2] = {m.x + third, m.y, third, third};
    l.pad[3] = {m.x + third, m.y + 2 * third, third, third};
    return l;
}

InputMethod::InputMethod(IScenePresses* scene_, int32_t hudScale_, PlayerControl* movement_, Camera* camera_,
                         bool mirrored_)
    : scene(scene_),
      movement(movement_),
      camera(camera_),
      hudScale(hudScale_),
      mirrored(mirrored_),
      stickGain(480.0f / static_cast<float>(scrH)),
      layout(layoutInput(scrW, scrH, hudScale_, mirrored_)) {
    scene->closePicker();
}

void InputMethod::resize(int32_t width, int32_t height, int32_t hudScale_) {
    hudScale = hudScale_;
    stickGain = 480.0f / static_cast<float>(height);
    layout = layoutInput(width, height, hudScale, mirrored);
}

void InputMethod::press(int32_t x, int32_t y, uint32_t frameMs) {
    if (!armed) return;
    if (scene->isPickerOpen()) {
        if (!scene->isPickerChosen()) scene->pickItem(x, y);
        // A second position in the same press is ignored once an item is chosen; release then
        // closes the picker.
        return;
    }
    if (layout.jump.contains(x, y) && !stickHeld()) {
        const uint32_t now = ticks();
        // Presses at 1000, 1150 and 1300 jump, toggle flying and toggle it again, as each one
        // restarts the time. jumpedBefore keeps the first press from being measured against the
        // initial 0.
        if (jumpedBefore && now - lastJump < DOUBLE_JUMP_MS) {
            movement->toggleFlying();
        } else {
            movement->jump(false);
        }
        // One jump per press: the next one needs a release first.
        armed = false;
        jumpedBefore = true;
        lastJump = now;
        return;
    }
    if (moveInput(x, y, frameMs)) return;
    if (lookInput(x, y)) return;
    if (!stickHeld()) {
        if (layout.menu.contains(x, y)) {
            scene->openMenu();
            return;
        }
        if (layout.picker.contains(x, y)) {
            scene->openPicker();
            return;
        }
    }
    tapInput(x, y);
}

void InputMethod::release() {
    if (scene->isPickerChosen()) scene->closePicker();
    moveHeld = lookHeld = false;
    // The scheme's action runs before the press position is wiped, so it can still read it, but
    // after the sticks count as let go.
    releaseAction();
    pressX = pressY = -1;
    armed = true;
}

bool InputMethod::stickMove(int32_t x, int32_t y, uint32_t frameMs) {
    if (!layout.moveStick.contains(x, y)) return false;
    moveHeld = true;
    const int32_t dx = x - layout.moveStick.centreX(), dy = y - layout.moveStick.centreY();
    // With a height of 480 and a 20 ms frame this is 4 per pixel, so 10 pixels above the centre
    // walk forward by 40.
    const float perPixel = STICK_MOVE_GAIN * stickGain * static_cast<float>(frameMs);
    // Window y grows downwards: above the centre walks forward.
    if (dy != 0) movement->walk(dy < 0 ? 1 : -1, perPixel * static_cast<float>(std::abs(dy)), false);
    if (dx != 0) movement->strafe(dx < 0 ? -1 : 1, perPixel * static_cast<float>(std::abs(dx)), false);
    return true;
}

bool InputMethod::stickLook(int32_t x, int32_t y) {
    if (layout.digToggle.contains(x, y) && !stickHeld()) {
        scene->setDigMode(!scene->getDigMode());
        return true;
    }
    if (!layout.lookStick.contains(x, y)) return false;
    lookHeld = true;
    const int32_t dx = x - layout.lookStick.centreX(), dy = y - layout.lookStick.centreY();
    const float gain = STICK_LOOK_GAIN * stickGain;
    if (dx != 0) movement->turn(dx < 0 ? 1 : -1, gain * static_cast<float>(std::abs(dx)));
    if (dy != 0) {
        // With a height of 480, 10 pixels above the centre pitch by 0.00025 * 4 * 10 = 0.01
        // radians on each call.
        const float angle = TURN_RADIANS * gain * static_cast<float>(std::abs(dy));
        camera->rotate(camera->getRight(), dy < 0 ? angle : -angle);
    }
    return true;
}

void InputMethod::recordPress(int32_t x, int32_t y) {
    // A press that uses a stick leaves no position behind.
    if (stickHeld() || onStick(x, y)) return;
    pressX = x;
    pressY = y;
}

}  // namespace kw
