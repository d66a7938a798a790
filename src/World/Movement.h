// The player's body: walking and strafing with collision against cells,
// turning and looking, falling, jumping, flying, climbing ladders and riding
// the cart. The player is the camera: its position is the eye, and the body
// fills the eye's cell and the cell below it. Movement changes the camera
// directly; whoever follows the camera learns of it through the camera's
// own notifications (collision corrections write in place and tell nobody).
//
// Movement owns none of what it moves: camera, terrain and rails belong to
// the scene. rails may be null (a world without a cart). It reads no keys and
// no clock; the scene passes amounts and frame lengths in.
#pragma once

#include <cstdint>

#include "Framework/Vec.h"

namespace kw {

class Camera;
class RailManager;
class Terrain;

class Movement {
public:
    Movement(Camera* camera, Terrain* terrain, RailManager* rails, bool flying);
    virtual ~Movement() = default;

    // sign +1 forward, -1 back; amount is frameMs * 15. Drives the cart while
    // riding and climbs while on a ladder.
    void walk(int32_t sign, float amount, bool sneak);
    // sign -1 left, +1 right. Nothing while climbing or riding.
    void strafe(int32_t sign, float amount, bool sneak);
    // sign +1 turns left, -1 right; amount is frameMs * 10.
    void turn(int32_t sign, float amount);
    // Mouse travel; the angle grows with both the travel and the frame length.
    void look(int32_t dx, int32_t dy, uint32_t frameMs);
    // force lifts the player over the top of a ladder whatever the ground.
    void jump(bool force);
    void toggleFlying() { flying = !flying; }
    // Once per frame: cart, gravity, jumps, and the clamp into the world.
    void update(uint32_t frameMs, bool sneak);

    bool isFlying() const { return flying; }
    bool isFalling() const { return falling; }
    bool isJumping() const { return jumping; }
    bool isClimbing() const { return climbing; }
    bool isRiding() const { return riding; }

private:
    void step(const Vec3& d, int32_t sign, bool sneak, float amount);
    // True when the body would stand in a blocked cell at probe q; then the
    // camera is put back along each blocked axis.
    bool collide(const Vec3& q);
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

    Camera* camera;
    Terrain* terrain;
    RailManager* rails;
    bool flying;
    Vec3 oldCamPos;
    bool falling = false;
    bool jumping = false;
    float fallSpeed = 0;
    float gravity = 0;
    float jumpSpeed = 0;
    float jumpDecel = 0;
    bool climbing = false;
    int32_t ladderDx = 0, ladderDz = 0;
    int32_t ladderDir = 0;
    bool riding = false;
};

}  // namespace kw
