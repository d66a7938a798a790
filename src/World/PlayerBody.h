// The player's body as a plain value: where the eye is and what the body is
// doing (falling, jumping, climbing a ladder, riding the cart, flying). The
// body fills the eye's cell and the cell below it. Movement changes it;
// whoever shows the player (the camera) follows it.
#pragma once

#include <cstdint>

#include "Core/Vec.h"

namespace kw {

struct PlayerBody {
    Vec3 position;      // the eye
    Vec3 lastPosition;  // before the latest step: collisions go back to it
    bool flying = false;
    bool falling = false;
    bool jumping = false;
    float fallSpeed = 0;
    float gravity = 0;
    float jumpSpeed = 0;
    float jumpDecel = 0;
    bool climbing = false;
    // The ladder held: the step towards its block, and the face it hangs on.
    int32_t ladderDx = 0, ladderDz = 0;
    int32_t ladderDir = 0;
    bool riding = false;
};

// What a body did that others may want to show or hear.
enum class BodyEvent : uint8_t {
    Landed,
    Jumped,
    BoardedCart,  // the rider now faces along the cart (yaw 0)
};

}  // namespace kw
