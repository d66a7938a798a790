// The local player: moves its body with Movement along the camera's view,
// turns and tilts the camera, and keeps the camera on the body (every move
// goes through the camera's setPosition, so its observers hear of it).
// Landing and jumping are heard; boarding the cart turns the view along it.
// Owns neither camera, body nor world.
#pragma once

#include <cstdint>

#include "Core/ControlSettings.h"
#include "World/Movement.h"

namespace kw {

class Camera;
class IMovementWorld;

class PlayerControl {
public:
    // soundOn: whether landing and jumping are heard; the sensitivity and
    // inversion of controls apply to look().
    PlayerControl(Camera* camera, PlayerBody* body, IMovementWorld* world, bool soundOn = true,
                  const ControlSettings& controls = ControlSettings());

    // sign +1 forward, -1 back; amount is frameMs * 15.
    void walk(int32_t sign, float amount, bool sneak);
    // sign -1 left, +1 right.
    void strafe(int32_t sign, float amount, bool sneak);
    // sign +1 turns left, -1 right; amount is frameMs * 10.
    void turn(int32_t sign, float amount);
    // Mouse travel; the angle grows with both the travel and the frame length.
    void look(int32_t dx, int32_t dy, uint32_t frameMs);
    void jump(bool force);
    void toggleFlying() { movement.toggleFlying(); }
    void update(uint32_t frameMs, bool sneak);
    // The camera to the body, after the body was moved from elsewhere (a put
    // into the feet cell lifts it).
    void follow();

    bool isFlying() const { return movement.isFlying(); }
    bool isFalling() const { return movement.isFalling(); }
    bool isJumping() const { return movement.isJumping(); }
    bool isClimbing() const { return movement.isClimbing(); }
    bool isRiding() const { return movement.isRiding(); }

private:
    Camera* camera;
    PlayerBody* body;
    Movement movement;
    bool soundOn;
    ControlSettings controls;
};

}  // namespace kw
