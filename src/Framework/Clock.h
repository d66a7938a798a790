// The one door through which the game reads time: milliseconds since
// start-up as unsigned 32-bit (wraps like SDL_GetTicks). Tests replace the
// source to drive time by hand.
#pragma once

#include <cstdint>

namespace kw {

uint32_t ticks();

// nullptr restores SDL_GetTicks.
void setClockSource(uint32_t (*source)());

// A hand-driven clock for tests: installs itself and starts at `start`.
void useManualClock(uint32_t start = 0);
void setManualClock(uint32_t ms);
void advanceManualClock(uint32_t ms);

}  // namespace kw
