#include "States/LookInput.h"

namespace kw {

namespace {

// TURN_RATE * counts * ms first and the sensitivity last, so that 1x gives
// the very floats the game always used.
float angleFor(int32_t counts, float t, float s) {
    if (counts < 0) return TURN_RATE * static_cast<float>(-counts) * t * s;
    if (counts > 0) return -TURN_RATE * static_cast<float>(counts) * t * s;
    return 0.0f;
}

}  // namespace

LookTurn lookTurn(int32_t dx, int32_t dy, uint32_t frameMs, const ControlSettings& controls) {
    const float t = static_cast<float>(frameMs);
    const float s = static_cast<float>(controls.sensitivity) / 100.0f;
    LookTurn turn;
    turn.yaw = angleFor(dx, t, s);
    turn.pitch = angleFor(controls.invertLook ? -dy : dy, t, s);
    return turn;
}

}  // namespace kw
