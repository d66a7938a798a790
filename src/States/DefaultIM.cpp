/*
 * Feeds presses to the base's two sticks and turns a press that touched neither into one world
 * action on release.
 */
#include "States/DefaultIM.h"

#include "States/ScenePresses.h"

namespace kw {

DefaultIM::DefaultIM(IScenePresses* scene, int32_t hudScale, PlayerControl* movement, Camera* camera, bool opposed_)
    : InputMethod(scene, hudScale, movement, camera, opposed_), opposed(opposed_) {}

bool DefaultIM::releaseAction() {
    // pressX is still -1 when recordPress stored nothing since the last release, as after using a
    // stick.
    if (pressX < 0 || scene->isPickerOpen()) return false;
    scene->doAction();
    return true;
}

bool DefaultIM::moveInput(int32_t x, int32_t y, uint32_t frameMs) { return stickMove(x, y, frameMs); }

bool DefaultIM::lookInput(int32_t x, int32_t y) { return stickLook(x, y); }

void DefaultIM::tapInput(int32_t x, int32_t y) { recordPress(x, y); }

}  // namespace kw
