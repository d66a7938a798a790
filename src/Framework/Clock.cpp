/*
 * Routes ticks() through a replaceable function pointer, so one swap changes the time for all its
 * callers.
 */
#include "Framework/Clock.h"

#include <SDL.h>

namespace kw {

namespace {
uint32_t sdlTicks() { return SDL_GetTicks(); }
uint32_t (*clockSource)() = sdlTicks;
uint32_t manualNow = 0;
uint32_t manualTicks() { return manualNow; }
}  // namespace

uint32_t ticks() { return clockSource(); }

void setClockSource(uint32_t (*source)()) { clockSource = source ? source : sdlTicks; }

void useManualClock(uint32_t start) {
    manualNow = start;
    clockSource = manualTicks;
}

// Has no effect on ticks() until useManualClock() has installed the manual source.
void setManualClock(uint32_t ms) { manualNow = ms; }

void advanceManualClock(uint32_t ms) { manualNow += ms; }

}  // namespace kw
