// The day/night cycle: one process-wide daylight level (0.15 .. 1.0) that
// every world mesh bakes into its vertex colours, the sky's clear colour and
// the fog. A day lasts 480 s; the level is evaluated at most every 5 s and
// only a change of at least 0.1 repaints the world.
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
// Sets the clear colour and fog on a change, and tells the HUD (once it exists).
bool updateDaylight();
// Full day again, cycle restarted now.
void resetDaylight();

// Fog colour scaled by brightness; start and end by viewDistance.
void setFog(float brightness);
// Fog start and end in world units for a view distance.
void fogRange(int32_t viewDistance, float& start, float& end);

// Called with the new level after every change (the HUD rebuilds its held item).
void setDaylightListener(void (*listener)());

}  // namespace kw
