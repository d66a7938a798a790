/*
 * Builds one triangle list from the candidates that pass a distance check, intersects the pick ray
 * with it once, and derives both block and face from the single hit point. faceOfHit sees only
 * that point, not which triangle was struck.
 */
#include "Rendering/Picking.h"

#include "Core/Geometry.h"
#include "Framework/Camera.h"
#include "Rendering/Meshes/CubeVertices.h"
#include "World/Terrain.h"

namespace kw {

int32_t faceOfHit(const Vec3& hit) {
    const float fx = hit.x - static_cast<float>(static_cast<int32_t>(hit.x));
    const float fy = hit.y - static_cast<float>(static_cast<int32_t>(hit.y));
    const float fz = hit.z - static_cast<float>(static_cast<int32_t>(hit.z));
    if (fx < 0.1f) return 2;
    if (fx >= 0.9f) return 3;
    if (fy < 0.1f) return 4;
    if (fy >= 0.9f) return 5;
    if (fz < 0.1f) return 1;
    if (fz >= 0.9f) return 0;
    return 0;
}

PickResult pickBlock(const Terrain& terrain, const Camera& camera, const std::vector<BlockPos>& candidates,
                     float screenX, float screenY) {
    const Ray pRay = camera.pickRay(screenX, screenY);
    std::vector<float> triangles;
    for (const BlockPos& c : candidates) {
        const Vec3 blockCenter(c.x + 0.5f, c.y + 0.5f, c.z + 0.5f);
        const Vec3 v = blockCenter - pRay.origin;
        const float along = v.dot(pRay.direction);
        // Pythagoras gives the squared distance from the cell's centre to the ray's line, which
        // holds only for a direction of unit length. With direction (1, 0, 0) and v = (3, 0.5, 0)
        // it is 9.25 - 9 = 0.25, so the cell is tested.
        if (v.lengthSquared() - along * along > PICK_LINE_DISTANCE_SQ) continue;
        const std::vector<float> t = buildPickTriangles(c.x, c.y, c.z, terrain.getVisibleFaces(c.x, c.y, c.z));
        triangles.insert(triangles.end(), t.begin(), t.end());
    }
    PickResult result;
    Vec3 hit;
    if (!intersectNearest(pRay, triangles.data(), triangles.size(), hit)) return result;
    result.hit = true;
    result.hitPoint = hit;
    result.face = faceOfHit(hit);
    result.block = BlockPos(hit);
    return result;
}

}  // namespace kw
