// Mouse travel turned into the view's turn, with the player's sensitivity
// and vertical inversion. Pure: the scene's PlayerControl applies the angles.
#pragma once

#include <cstdint>

#include "Core/ControlSettings.h"

namespace kw {

// Radians per unit of turn amount, and per mouse count and millisecond at 1x.
constexpr float TURN_RATE = 0.00025f;

struct LookTurn {
    float yaw = 0.0f;    // about the world's up axis; positive turns left
    float pitch = 0.0f;  // about the camera's right axis; positive looks up
};

// The angle grows with the travel, the frame length and the sensitivity;
// mouse forward (dy < 0) looks up unless the look is inverted. At 1x the
// angles are exactly what the game always turned by.
LookTurn lookTurn(int32_t dx, int32_t dy, uint32_t frameMs, const ControlSettings& controls);

}  // namespace kw
