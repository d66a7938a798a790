// The day/night cycle: one process-wide daylight level (0.15 .. 1.0) that
// every world mesh bakes into its vertex colours, the sky's clear colour and
// the fog. A day lasts 480 s; the level is evaluated at most every 5 s and
// only a change of at least 0.1 repaints the world. Mesh builders never
// read the level themselves: the chunk renderer and the landscape renderer
// read it once per frame or per build and pass it down.
#pragma once

#include <cstdint>

namespace kw {

extern float daylight;

constexpr uint32_t DAY_LENGTH_MS = 480000;
constexpr uint32_t DAYLIGHT_EVALUATION_MS = 5000;

// The level the cycle gives `elapsedMs` after its start, clamped to 0.15 .. 1.0.
float daylightLevelAt(uint32_t elapsedMs);

// The cycle's arithmetic alone (no GL): true when `daylight` changed.
bool stepDaylight();
// One step of the cycle; true when the level changed and meshes must be rebuilt.
// Sets the clear colour and fog on a change.
bool updateDaylight(int32_t viewDistance);
// Full day again, cycle restarted now.
void resetDaylight();

// Fog colour scaled by brightness; start and end by the view distance.
void setFog(float brightness, int32_t viewDistance);
// Fog start and end in world units for a view distance.
void fogRange(int32_t viewDistance, float& start, float& end);

}  // namespace kw
