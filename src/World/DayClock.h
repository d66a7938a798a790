// The day and night of one world: a daylight level (0.15 .. 1.0) that the
// world's meshes bake into their colours, the sky and the fog. A day lasts
// 480 s from the clock's start; the level is evaluated at most every 5 s, and
// only a change of at least 0.1 is taken, so the world is relit in steps. A
// clock that does not cycle (night switched off) stays at full day.
#pragma once

#include <cstdint>

namespace kw {

constexpr uint32_t DAY_LENGTH_MS = 480000;
constexpr uint32_t DAYLIGHT_EVALUATION_MS = 5000;

// The level the cycle gives `elapsedMs` after its start, clamped to 0.15 .. 1.0.
float daylightLevelAt(uint32_t elapsedMs);

class DayClock {
public:
    // Full day, the cycle starting at now (ms).
    DayClock(uint32_t now, bool cycling);

    // One step at time now (ms); true when the level changed.
    bool step(uint32_t now);
    float level() const { return current; }
    // A level decided elsewhere (a test, or a world kept in step with another).
    void setLevel(float level) { current = level; }
    void setCycling(bool on) { cycling = on; }
    bool isCycling() const { return cycling; }

private:
    bool cycling;
    uint32_t cycleStart;
    uint32_t lastEvaluation = 0;
    float current = 1.0f;
};

}  // namespace kw
