/*
 * Hands moves and looks to the stick helpers and turns a tap into one scene action; clicked blocks
 * repeats until releaseAction clears it.
 */
#include "States/PcIM.h"

#include "States/ScenePresses.h"

namespace kw {

PcIM::PcIM(IScenePresses* scene, int32_t hudScale, PlayerControl* movement, Camera* camera)
    : InputMethod(scene, hudScale, movement, camera) {}

bool PcIM::releaseAction() {
    clicked = false;
    return false;
}

bool PcIM::moveInput(int32_t x, int32_t y, uint32_t frameMs) { return stickMove(x, y, frameMs); }

bool PcIM::lookInput(int32_t x, int32_t y) { return stickLook(x, y); }

void PcIM::tapInput(int32_t, int32_t) {
    // A held press arrives every frame; it clicks once.
    if (clicked) return;
    // Without the reset in releaseAction, later taps would do nothing.
    clicked = true;
    scene->doAction();
}

}  // namespace kw
