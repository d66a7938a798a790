/*
 * Lets the player steer a time-lapse: typed characters change the speed, the pause and the camera
 * mode, and tick acts on them. Each tick moves time first, then the camera, then draws, so the
 * line names the changes just applied. The view owns the camera, which has two drivers: movement
 * in free flight and the orbit while circling. Key and mouse steering are ignored during circling.
 */
#include "States/TimelapseScene.h"

#include "Framework/GLState.h"
#include "Framework/StateManager.h"
#include "States/PlayerControl.h"
#include "States/StateFactory.h"
#include "States/TimelapseView.h"
#include "World/MovementWorld.h"
#include "World/TimelapseClock.h"

namespace kw {

TimelapseKey timelapseKey(char typed) {
    switch (typed) {
        case '+':
        // An equals sign counts as plus, so no Shift is needed where the two share a key.
        case '=': return TimelapseKey::Faster;
        case '-': return TimelapseKey::Slower;
        case ' ': return TimelapseKey::Pause;
        case 'c':
        case 'C': return TimelapseKey::Circle;
        default: return TimelapseKey::None;
    }
}

TimelapseScene::TimelapseScene(const std::string& slotFileName, StateManager* manager_, const GameSettings& settings)
    : manager(manager_),
      view(std::make_unique<TimelapseView>(slotFileName, ViewSettings{settings.viewDistance, settings.memoryMode != 0},
                                           cameraAngleForFieldOfView(settings.controls.fieldOfView))) {
    // It starts where the circling camera would, free to fly.
    body.flying = true;
    // The view's constructor has already put the camera at the start of its circle.
    body.position = view->getCamera().getPosition();
    // movement points into view and body, so it is declared after both and destroyed before them.
    movement =
        std::make_unique<PlayerControl>(&view->getCamera(), &body, &view->getMovementWorld(), false, settings.controls);
}

TimelapseScene::~TimelapseScene() = default;

void TimelapseScene::handleKeys(const KeyFlags& keys, int32_t, uint32_t frameMs) {
    // Only a change from up to down counts, so a held key acts once.
    const bool escapePressed = keys.escape && !escapeWasDown;
    escapeWasDown = keys.escape != 0;
    if (escapePressed) {
        releaseInput();
        // The view goes with this state; nothing was ever written.
        if (manager) manager->setState(makeMenu(manager, MenuMode::Default));
        return;
    }
    // Placed after the Escape check, so leaving works while circling too.
    if (circling) return;
    // Scaled by the frame's length: 16 ms gives a walk amount of 240 and a turn amount of 160.
    const float walkAmount = static_cast<float>(frameMs) * 15.0f;
    const float turnAmount = static_cast<float>(frameMs) * 10.0f;
    if (keys.a) movement->strafe(-1, walkAmount, false);
    if (keys.d) movement->strafe(+1, walkAmount, false);
    if (keys.w || keys.up) movement->walk(+1, walkAmount, false);
    if (keys.s || keys.down) movement->walk(-1, walkAmount, false);
    if (keys.left) movement->turn(+1, turnAmount);
    if (keys.right) movement->turn(-1, turnAmount);
}

void TimelapseScene::handleMouse(int32_t dx, int32_t dy, int32_t, const MouseButtons&, uint32_t frameMs) {
    if (!circling) movement->look(dx, dy, frameMs);
}

void TimelapseScene::handleText(const std::string& typed, const std::vector<EditKey>&) {
    for (char ch : typed) {
        switch (timelapseKey(ch)) {
            case TimelapseKey::Faster: speed = fasterSpeed(speed); break;
            case TimelapseKey::Slower: speed = slowerSpeed(speed); break;
            case TimelapseKey::Pause: paused = !paused; break;
            case TimelapseKey::Circle:
                circling = !circling;
                // Free flight goes on from where the circling left the eye.
                body.position = view->getCamera().getPosition();
                break;
            case TimelapseKey::None: break;
        }
    }
}

void TimelapseScene::tick(uint32_t frameMs) {
    // A pause stops only the changes; the camera still flies or circles.
    if (!paused) view->advance(frameMs, speed);
    if (circling) {
        // Grows only while circling, so switching back resumes the circle where it was left.
        circledMs += frameMs;
        view->circle(circledMs);
    } else {
        movement->update(frameMs, false);
    }
    const TimelapseClock& clock = view->getClock();
    view->draw(timelapseLineAt(clock.shownTimeMs(), view->lastPlayer(), speed, paused));
}

void TimelapseScene::resized() { view->getCamera().updateProjection(); }

}  // namespace kw
