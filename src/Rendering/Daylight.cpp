#include "Rendering/Daylight.h"

#include <cmath>

#include "Framework/Clock.h"
#include "Framework/Fog.h"
#include "Framework/FrameClear.h"
#include "Framework/Settings.h"
#include "Framework/ViewDistance.h"

namespace kw {

float daylight = 1.0f;

namespace {
uint32_t lastDaylightUpdate = 0;
uint32_t cycleStart = 0;
}  // namespace

float daylightLevelAt(uint32_t elapsedMs) {
    float level = std::cos(static_cast<float>(elapsedMs) / 240000.0f * 3.1415927f) * 0.6f + 0.7f;
    if (level < 0.15f) level = 0.15f;
    if (level > 1.0f) level = 1.0f;
    return level;
}

bool stepDaylight() {
    if (toggleNight != 0) return false;
    const uint32_t now = ticks();
    if (now - lastDaylightUpdate <= DAYLIGHT_EVALUATION_MS) return false;
    const float level = daylightLevelAt(now - cycleStart);
    lastDaylightUpdate = now;
    if (std::fabs(level - daylight) < 0.1f) return false;
    daylight = level;
    return true;
}

bool updateDaylight(int32_t viewDistance) {
    if (!stepDaylight()) return false;
    setClearColour(0.6289f * daylight, 0.6953f * daylight, 0.9f * daylight, 1.0f);
    setFog(daylight, viewDistance);
    return true;
}

void resetDaylight() {
    daylight = 1.0f;
    lastDaylightUpdate = 0;
    cycleStart = ticks();
}

void fogRange(int32_t vd, float& start, float& end) {
    const ViewDistanceRow& row = viewDistanceRow(vd);
    start = row.fogStart;
    end = row.fogEnd;
}

void setFog(float b, int32_t viewDistance) {
    float start, end;
    fogRange(viewDistance, start, end);
    setLinearFog(0.6289f * b, 0.6953f * b, 0.8633f * b, start, end);
}

}  // namespace kw
