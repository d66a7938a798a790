/*
 * Joins the player's body to the camera. Walking, strafing, jumping and updates go through
 * movement, and follow then handles the resulting events and brings the camera to the body. turn
 * and look rotate the camera alone, which sets the direction of the next step.
 */
#include "States/PlayerControl.h"

#include "Framework/Camera.h"
#include "Framework/Sound.h"
#include "States/LookInput.h"

namespace kw {

PlayerControl::PlayerControl(Camera* camera_, PlayerBody* body_, IMovementWorld* world, bool soundOn_,
                             const ControlSettings& controls_)
    : camera(camera_), body(body_), movement(body_, world), soundOn(soundOn_), controls(controls_) {}

void PlayerControl::walk(int32_t sign, float amount, bool sneak) {
    movement.walk(sign, amount, sneak, camera->getForward());
    follow();
}

void PlayerControl::strafe(int32_t sign, float amount, bool sneak) {
    movement.strafe(sign, amount, sneak, camera->getRight());
    follow();
}

void PlayerControl::turn(int32_t sign, float amount) {
    camera->rotate(WORLD_UP, static_cast<float>(sign) * TURN_RATE * amount);
}

// Yaw turns about the world's up axis and pitch about the camera's own right axis; an axis without
// pointer movement is left alone.
void PlayerControl::look(int32_t dx, int32_t dy, uint32_t frameMs) {
    const LookTurn turn = lookTurn(dx, dy, frameMs, controls);
    if (dx != 0) camera->rotate(WORLD_UP, turn.yaw);
    // Right after the turn, so pitching follows the new heading.
    const Vec3 r = camera->getRight();
    if (dy != 0) camera->rotate(r, turn.pitch);
}

void PlayerControl::jump(bool force) {
    movement.jump(force);
    follow();
}

void PlayerControl::update(uint32_t frameMs, bool sneak) {
    movement.update(frameMs, sneak);
    follow();
}

// Called after each movement call, so its sounds and camera move happen within that same call.
void PlayerControl::follow() {
    for (BodyEvent e : movement.takeEvents()) {
        switch (e) {
            case BodyEvent::Landed:
                if (soundOn) playSound(SoundId::Fall);
                break;
            case BodyEvent::Jumped:
                if (soundOn) playSound(SoundId::Jump);
                break;
            // Rotating by the negative yaw cancels the current heading when a cart is boarded.
            case BodyEvent::BoardedCart: camera->rotate(WORLD_UP, -camera->getYaw()); break;
        }
    }
    const Vec3 p = camera->getPosition();
    const Vec3& b = body->position;
    // Exact compare: only a real move is told to the camera's observers.
    if (p.x != b.x || p.y != b.y || p.z != b.z) camera->setPosition(b);
}

}  // namespace kw
