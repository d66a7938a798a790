#include "World/BodyPath.h"

#include <cmath>

#include "World/Terrain.h"

namespace kw {

namespace {

// Deep inside a cell across x and z: farther than the margin from its sides.
bool deepIn(float v) {
    const float f = v - std::floor(v);
    return f > BODY_PATH_MARGIN && f < 1.0f - BODY_PATH_MARGIN;
}

bool blocked(const Terrain& terrain, const Vec3& p) {
    if (!deepIn(p.x) || !deepIn(p.z)) return false;
    return !terrain.isFree(p) || !terrain.isFree(p.x, p.y - 1.0f, p.z);
}

}  // namespace

bool bodyPathFree(const Terrain& terrain, const Vec3& from, const Vec3& to) {
    // The end itself must be free, margin or not.
    if (!terrain.isFree(to) || !terrain.isFree(to.x, to.y - 1.0f, to.z)) return false;
    const float length = (to - from).length();
    if (!std::isfinite(length)) return false;
    const int32_t steps = static_cast<int32_t>(std::ceil(length / BODY_PATH_STEP));
    for (int32_t i = 1; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (blocked(terrain, from + (to - from) * t)) return false;
    }
    return true;
}

}  // namespace kw
