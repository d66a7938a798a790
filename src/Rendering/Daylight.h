// How the world's daylight level (see World/DayClock.h) shows beyond the
// meshes, which bake it into their vertex colours: the sky's clear colour
// and the fog. The level always comes in as an argument.
#pragma once

#include <cstdint>

namespace kw {

// The sky and the fog at a daylight level.
void showDaylight(float level, int32_t viewDistance);

// Fog colour scaled by brightness; start and end by the view distance.
void setFog(float brightness, int32_t viewDistance);
// Fog start and end in world units for a view distance.
void fogRange(int32_t viewDistance, float& start, float& end);

}  // namespace kw
