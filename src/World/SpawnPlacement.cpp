#include "World/SpawnPlacement.h"

#include <algorithm>

#include "World/Terrain.h"

namespace kw {

Vec3 standingEye(const Terrain& terrain, const BlockPos& saved) {
    // The eye is never set below the lowest height movement allows.
    int32_t y = std::max(saved.y, 1);
    // Half a cell up stays within the highest eye movement allows.
    const int32_t top = EYE_MAX_Y - 1;
    y = std::min(y, top);
    while (y < top && !(terrain.isFree(saved.x, y, saved.z) && terrain.isFree(saved.x, y - 1, saved.z))) ++y;
    return Vec3(static_cast<float>(saved.x) + 0.5f, static_cast<float>(y) + 0.5f, static_cast<float>(saved.z) + 0.5f);
}

}  // namespace kw
