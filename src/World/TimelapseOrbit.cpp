/*
 * Fits a circular camera path around a set of changed cells, then gives the eye's place on it for
 * a moment in time. The orbit is computed once from the changes and holds no time, so any moment
 * can be asked for in any order.
 */
#include "World/TimelapseOrbit.h"

#include <algorithm>
#include <cmath>

#include "World/Terrain.h"

namespace kw {

TimelapseOrbit orbitAround(const std::vector<JournalRecord>& changes, float halfViewAngle) {
    TimelapseOrbit orbit;
    if (changes.empty()) {
        orbit.centre = Vec3(TERRAIN_SIZE_X / 2.0f, TERRAIN_SIZE_Y / 2.0f, TERRAIN_SIZE_Z / 2.0f);
        return orbit;
    }
    Vec3 low(changes.front().x, changes.front().y, changes.front().z), high = low;
    for (const JournalRecord& r : changes) {
        low = Vec3(std::min<float>(low.x, r.x), std::min<float>(low.y, r.y), std::min<float>(low.z, r.z));
        high = Vec3(std::max<float>(high.x, r.x), std::max<float>(high.y, r.y), std::max<float>(high.z, r.z));
    }
    // Whole cells: the far corner of the highest cell is one further.
    high += Vec3(1, 1, 1);
    orbit.centre = (low + high) * 0.5f;
    const float radius = (high - low).length() * 0.5f;
    // One changed cell has radius 0.87; at a half angle of 0.5 that gives 1.8, so the minimum of 6
    // wins.
    orbit.distance = std::max(TIMELAPSE_MIN_DISTANCE, radius / std::sin(halfViewAngle));
    return orbit;
}

Vec3 orbitEye(const TimelapseOrbit& orbit, uint32_t elapsedMs) {
    // The remainder comes first to keep precision in long runs: 37500 ms becomes 7500, a quarter
    // turn, with the eye towards +x.
    const double turn = static_cast<double>(elapsedMs % TIMELAPSE_TURN_MS) / TIMELAPSE_TURN_MS;
    const auto angle = static_cast<float>(turn * 2.0 * 3.14159265358979);
    const float flat = orbit.distance * std::cos(TIMELAPSE_ORBIT_ELEVATION);
    return orbit.centre +
           Vec3(flat * std::sin(angle), orbit.distance * std::sin(TIMELAPSE_ORBIT_ELEVATION), flat * std::cos(angle));
}

}  // namespace kw
