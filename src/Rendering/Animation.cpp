/*
 * Recomputes the phase from the start tick at each update, so uneven calls add no drift.
 */
#include "Rendering/Animation.h"

#include "Framework/Clock.h"

namespace kw {

Animation::Animation(int32_t duration_) : duration(duration_) { stop(); }

Animation::~Animation() = default;

void Animation::start() {
    running = true;
    startTick = ticks();
    phase = 0.0f;
}

void Animation::stop() {
    running = false;
    startTick = ticks();
    phase = 0.0f;
}

bool Animation::update() {
    if (!running) return false;
    // Unsigned subtraction survives a wrap of the tick counter.
    const uint32_t elapsed = ticks() - startTick;
    // A duration of 500 still runs at 500 ms and stops at 501.
    if (duration != 0 && elapsed > static_cast<uint32_t>(duration)) {
        stop();
        return false;
    }
    phase = static_cast<float>(elapsed) * PHASE_PER_MS;
    return true;
}

}  // namespace kw
