/*
 * Turns elapsed time into a light level that moves in steps, following a clamped cosine.
 */
#include "World/DayClock.h"

#include <cmath>

namespace kw {

float daylightLevelAt(uint32_t elapsedMs) {
    // At 0 s this gives 1.3, cut to 1.0; at 120 s 0.7; at 240 s 0.1, raised to 0.15.
    float level = std::cos(static_cast<float>(elapsedMs) / 240000.0f * 3.1415927f) * 0.6f + 0.7f;
    if (level < 0.15f) level = 0.15f;
    if (level > 1.0f) level = 1.0f;
    return level;
}

DayClock::DayClock(uint32_t now, bool cycling_) : cycling(cycling_), cycleStart(now) {}

bool DayClock::step(uint32_t now) {
    if (!cycling) return false;
    if (now - lastEvaluation <= DAYLIGHT_EVALUATION_MS) return false;
    const float next = daylightLevelAt(now - cycleStart);
    lastEvaluation = now;
    // Compared with the last level taken, so small changes add up until they count.
    if (std::fabs(next - current) < 0.1f) return false;
    current = next;
    return true;
}

}  // namespace kw
