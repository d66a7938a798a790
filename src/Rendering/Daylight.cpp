/*
 * Sets the sky's clear colour and a linear fog from one daylight level, so both darken together,
 * with the fog's range looked up by view distance.
 */
#include "Rendering/Daylight.h"

#include "Core/ViewDistance.h"
#include "Framework/Fog.h"
#include "Framework/FrameClear.h"

namespace kw {

void showDaylight(float level, int32_t viewDistance) {
    setClearColour(0.6289f * level, 0.6953f * level, 0.9f * level, 1.0f);
    setFog(level, viewDistance);
}

void fogRange(int32_t vd, float& start, float& end) {
    const ViewDistanceRow& row = viewDistanceRow(vd);
    start = row.fogStart;
    end = row.fogEnd;
}

void setFog(float b, int32_t viewDistance) {
    float start, end;
    fogRange(viewDistance, start, end);
    // Red and green match the clear colour; blue is a little lower, 0.8633 against 0.9.
    setLinearFog(0.6289f * b, 0.6953f * b, 0.8633f * b, start, end);
}

}  // namespace kw
