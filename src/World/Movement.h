// Moves the player's body: walking and strafing with collision against
// cells, falling, jumping, flying, climbing ladders and riding the cart.
// The body is a value the caller owns; the world is asked through
// IMovementWorld. Directions come in with each step (the view's forward and
// right), amounts and frame lengths too: Movement reads no keys, no clock
// and no camera. Landing, jumping and boarding the cart are reported as
// events for the caller to show or sound.
#pragma once

#include <cstdint>
#include <vector>

#include "Core/Vec.h"
#include "World/PlayerBody.h"

namespace kw {

class IMovementWorld;

class Movement {
public:
    Movement(PlayerBody* body, IMovementWorld* world);

    // sign +1 forward, -1 back along `forward`; amount is frameMs * 15.
    // Drives the cart while riding and climbs while on a ladder.
    void walk(int32_t sign, float amount, bool sneak, const Vec3& forward);
    // sign -1 left, +1 right along `right`. Nothing while climbing or riding.
    void strafe(int32_t sign, float amount, bool sneak, const Vec3& right);
    // force lifts the player over the top of a ladder whatever the ground.
    void jump(bool force);
    void toggleFlying() { body->flying = !body->flying; }
    // Once per frame: cart, gravity, jumps, and the clamp into the world.
    // Sneaking keeps a body on its edge by cutting its steps, not by
    // holding off the fall, so sneak does not change the update.
    void update(uint32_t frameMs, bool sneak);

    // The events since the last call, oldest first.
    std::vector<BodyEvent> takeEvents();

    bool isFlying() const { return body->flying; }
    bool isFalling() const { return body->falling; }
    bool isJumping() const { return body->jumping; }
    bool isClimbing() const { return body->climbing; }
    bool isRiding() const { return body->riding; }

private:
    void step(const Vec3& d, int32_t sign, bool sneak, float amount);
    // True when the body would stand in a blocked cell at probe q; then the
    // position is put back along each blocked axis.
    bool collide(const Vec3& q);
    // A cell under the body's feet holds it: the body would not start to fall.
    bool isSupported(const Vec3& p) const;
    // A sneaking step from `from` that left the support is cut at the edge.
    void keepOverSupport(const Vec3& from);
    // Starts climbing when a ladder on the blocking block faces the player.
    void grabLadder(const Vec3& ahead);
    bool ladderAhead(int32_t ix, int32_t iy, int32_t iz) const;
    void fall(uint32_t frameMs);
    void jumpStep(uint32_t frameMs);
    void climbUp(float amount);
    void climbDown(float amount);
    void boardCart();
    void leaveCart();
    void clampPosition();

    PlayerBody* body;
    IMovementWorld* world;
    std::vector<BodyEvent> events;
};

}  // namespace kw
