/*
 * Turns held presses into strafing, walking, looking, digging and placing. The base offers a press
 * to moveInput first and to lookInput only when that declines, so one drag is a run of lookInput
 * calls sharing its start time, last point and greatest distance. releaseAction then judges the
 * whole run as a tap or not.
 */
#include "States/AltIM.h"

#include <algorithm>
#include <cstdlib>

#include "Framework/Clock.h"
#include "States/PlayerControl.h"
#include "States/ScenePresses.h"

namespace kw {

namespace {

constexpr float PAD_STEP = 0.2f * 80.0f;

}  // namespace

AltIM::AltIM(IScenePresses* scene, int32_t hudScale, PlayerControl* movement, Camera* camera, bool pad_)
    : InputMethod(scene, hudScale, movement, camera), pad(pad_) {}

bool AltIM::moveInput(int32_t x, int32_t y, uint32_t frameMs) {
    if (!pad) return stickMove(x, y, frameMs);
    const float amount = PAD_STEP * static_cast<float>(frameMs);
    if (layout.pad[0].contains(x, y)) {
        movement->strafe(-1, amount, false);
    } else if (layout.pad[1].contains(x, y)) {
        movement->strafe(1, amount, false);
    } else if (layout.pad[2].contains(x, y)) {
        movement->walk(1, amount, false);
    } else if (layout.pad[3].contains(x, y)) {
        movement->walk(-1, amount, false);
    } else {
        return false;
    }
    // Makes stickHeld() true until the release, so a finger sliding off a button does not begin a
    // look drag.
    moveHeld = true;
    return true;
}

bool AltIM::lookInput(int32_t x, int32_t y) {
    if (stickHeld() || layout.menu.contains(x, y) || layout.picker.contains(x, y)) return false;
    const uint32_t now = ticks();
    if (!dragging) {
        dragging = true;
        dragStart = now;
        dragged = 0;
        holdDigDone = false;
        startX = lastX = x;
        startY = lastY = y;
        recordPress(x, y);
        return true;
    }
    const int32_t dx = x - lastX, dy = y - lastY;
    // Keeps the farthest distance of the drag, not the present one: 25 pixels out and back to the
    // start is still 25, which is no tap.
    dragged = std::max({dragged, std::abs(x - startX), std::abs(y - startY)});
    if (dx != 0 || dy != 0) movement->look(dx, dy, 1);
    lastX = x;
    lastY = y;
    // Holding still: the dig starts after HOLD_MS and happens after twice that.
    if (!holdDigDone && dragIsTap() && now - dragStart > 2 * HOLD_MS) {
        // Reached more than 600 ms into a still hold; holdDigDone limits it to one dig per drag.
        scene->setDigMode(true);
        scene->doAction();
        holdDigDone = true;
        lastHoldDig = now;
    }
    return true;
}

void AltIM::tapInput(int32_t x, int32_t y) { recordPress(x, y); }

bool AltIM::releaseAction() {
    const uint32_t now = ticks();
    const bool wasDragging = dragging;
    dragging = false;
    if (!wasDragging || scene->isPickerOpen() || !dragIsTap()) return false;
    // A still press of 250 ms places, one of 400 ms does nothing, and a tap within 300 ms of a
    // hold dig is dropped.
    if (now - dragStart > HOLD_MS || now - lastHoldDig <= HOLD_MS) return false;
    scene->setDigMode(false);
    scene->doAction();
    return true;
}

}  // namespace kw
