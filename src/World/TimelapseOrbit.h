// The circling camera of a time-lapse: it turns around the centre of
// everything the journal changed, looking down at it from a fixed height
// angle, at the distance where a ball around all changed cells fills the
// narrower half of the view. One turn takes TIMELAPSE_TURN_MS.
#pragma once

#include <cstdint>
#include <vector>

#include "Core/Vec.h"
#include "World/EditJournal.h"

namespace kw {

constexpr uint32_t TIMELAPSE_TURN_MS = 30000;
// The eye looks down on the centre from this far above the horizontal.
constexpr float TIMELAPSE_ORBIT_ELEVATION = 0.6f;  // radians, about 34 degrees
// Nearer than this the view would stand inside a one-cell change.
constexpr float TIMELAPSE_MIN_DISTANCE = 6.0f;

struct TimelapseOrbit {
    Vec3 centre;
    float distance = TIMELAPSE_MIN_DISTANCE;
};

// From the cells the changes name (every kind); halfViewAngle is the
// narrower half of the view's opening, radians. No changes: the grid's centre.
TimelapseOrbit orbitAround(const std::vector<JournalRecord>& changes, float halfViewAngle);
// The eye elapsedMs into the circling; it looks at the orbit's centre.
Vec3 orbitEye(const TimelapseOrbit& orbit, uint32_t elapsedMs);

}  // namespace kw
