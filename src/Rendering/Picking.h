// Finds the block face under a window point: the candidate cells near the
// pick ray's line contribute the triangles of their visible faces, and the
// nearest hit wins. Pure logic; the landscape renderer keeps the result.
#pragma once

#include <vector>

#include "Core/Vec.h"

namespace kw {

class Camera;
class Terrain;

struct PickResult {
    bool hit = false;
    BlockPos block;
    int32_t face = 0;
    Vec3 hitPoint;
};

// Candidates farther than this (squared) from the ray's line are not tested.
constexpr float PICK_LINE_DISTANCE_SQ = 0.5f;

// The face a hit point lies on, by its fractional parts: x first, then y, then z.
int32_t faceOfHit(const Vec3& hit);

PickResult pickBlock(const Terrain& terrain, const Camera& camera, const std::vector<BlockPos>& candidates,
                     float screenX, float screenY);

}  // namespace kw
