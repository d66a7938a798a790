#include "Rendering/OccluderRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kw {

namespace {

constexpr float FAR_AWAY = std::numeric_limits<float>::infinity();
// Occluders shrink by this much for the coverage test: a line that hits the
// shrunk box passes through the inside of the real one, never along an edge.
constexpr float SHRINK = 0.01f;

// Where the ray from o along d (d not normalised) enters the box, in units
// of d; infinite when it misses.
float rayEntersBox(const Vec3& o, const Vec3& d, const Vec3& lo, const Vec3& hi) {
    float t0 = 0.0f, t1 = FAR_AWAY;
    for (int a = 0; a < 3; ++a) {
        if (d[a] == 0.0f) {
            if (o[a] <= lo[a] || o[a] >= hi[a]) return FAR_AWAY;
            continue;
        }
        const float inv = 1.0f / d[a];
        float ta = (lo[a] - o[a]) * inv, tb = (hi[a] - o[a]) * inv;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1) return FAR_AWAY;
    }
    return t0;
}

// The tile column (or row) holding NDC coordinate n, unclamped.
int tileOf(float n, int tiles) { return int(std::floor((n + 1.0f) * 0.5f * float(tiles))); }
// The NDC coordinate of tile boundary k.
float boundary(int k, int tiles) { return -1.0f + 2.0f * float(k) / float(tiles); }

}  // namespace

void OccluderRaster::begin(const Mat4x4& view_, const Mat4x4& projection) {
    view = view_;
    p00 = projection.get(0, 0);
    p11 = projection.get(1, 1);
    Mat4x4 inverse = view_;
    if (!inverse.invert()) inverse = IDENTITY;
    eye = Vec3(inverse.get(0, 3), inverse.get(1, 3), inverse.get(2, 3));
    axisX = Vec3(inverse.get(0, 0), inverse.get(1, 0), inverse.get(2, 0));
    axisY = Vec3(inverse.get(0, 1), inverse.get(1, 1), inverse.get(2, 1));
    axisZ = Vec3(-inverse.get(0, 2), -inverse.get(1, 2), -inverse.get(2, 2));
    for (auto& row : depth)
        for (float& d : row) d = FAR_AWAY;
}

void OccluderRaster::toView(const Vec3& p, float& d, float& nx, float& ny) const {
    const float vx = view.get(0, 0) * p.x + view.get(0, 1) * p.y + view.get(0, 2) * p.z + view.get(0, 3);
    const float vy = view.get(1, 0) * p.x + view.get(1, 1) * p.y + view.get(1, 2) * p.z + view.get(1, 3);
    d = -(view.get(2, 0) * p.x + view.get(2, 1) * p.y + view.get(2, 2) * p.z + view.get(2, 3));
    nx = d > 0.0f ? p00 * vx / d : 0.0f;
    ny = d > 0.0f ? p11 * vy / d : 0.0f;
}

void OccluderRaster::addOccluder(const Vec3& lo, const Vec3& hi) {
    float nearest = FAR_AWAY, farthest = 0.0f;
    float minX = FAR_AWAY, maxX = -FAR_AWAY, minY = FAR_AWAY, maxY = -FAR_AWAY;
    for (int k = 0; k < 8; ++k) {
        const Vec3 c(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
        float d, nx, ny;
        toView(c, d, nx, ny);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
        minX = std::min(minX, nx);
        maxX = std::max(maxX, nx);
        minY = std::min(minY, ny);
        maxY = std::max(maxY, ny);
    }
    if (!(nearest > MIN_DEPTH)) return;
    // Only tiles wholly inside the outline can be covered.
    const int u0 = std::max(tileOf(minX, TILES_X) + 1, 0), u1 = std::min(tileOf(maxX, TILES_X) - 1, TILES_X - 1);
    const int v0 = std::max(tileOf(minY, TILES_Y) + 1, 0), v1 = std::min(tileOf(maxY, TILES_Y) - 1, TILES_Y - 1);
    if (u0 > u1 || v0 > v1) return;
    // Nothing to gain where nearer occluders already cover every tile.
    bool gains = false;
    for (int v = v0; v <= v1 && !gains; ++v)
        for (int u = u0; u <= u1 && !gains; ++u) gains = depth[v][u] > nearest;
    if (!gains) return;
    const Vec3 shrunkLo(lo.x + SHRINK, lo.y + SHRINK, lo.z + SHRINK);
    const Vec3 shrunkHi(hi.x - SHRINK, hi.y - SHRINK, hi.z - SHRINK);
    // The depth at which each tile corner's line enters the box (infinite
    // when it misses): row by row, two rows kept. The direction's component
    // along the view is 1, so the ray's parameter is the depth.
    float below[TILES_X + 1], above[TILES_X + 1];
    auto cornerRow = [&](int v, float* out) {
        const float ny = boundary(v, TILES_Y) / p11;
        for (int u = u0; u <= u1 + 1; ++u) {
            const float nx = boundary(u, TILES_X) / p00;
            out[u] = rayEntersBox(eye, axisX * nx + axisY * ny + axisZ, shrunkLo, shrunkHi);
        }
    };
    cornerRow(v0, below);
    for (int v = v0; v <= v1; ++v) {
        cornerRow(v + 1, above);
        // Over a tile the box's front lies deepest at a corner: 1 / depth is
        // the least of affine functions of the screen position there, which
        // is smallest at a corner. Past the farthest corner it never lies.
        for (int u = u0; u <= u1; ++u) {
            const float d = std::max(std::max(below[u], below[u + 1]), std::max(above[u], above[u + 1]));
            if (d < FAR_AWAY) depth[v][u] = std::min(depth[v][u], std::min(d, farthest));
        }
        std::copy(above + u0, above + u1 + 2, below + u0);
    }
}

bool OccluderRaster::isHidden(const BoundingBox& box) const { return isHidden(box, MAX_SPLITS); }

bool OccluderRaster::isHidden(const BoundingBox& box, int splits) const {
    if (isHiddenWhole(box)) return true;
    if (splits == 0) return false;
    // Halves along the longest side: each has its own outline and nearest depth.
    const Vec3 size = box.max - box.min;
    const int a = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    if (size[a] < 2.0f) return false;
    BoundingBox first = box, second = box;
    const float middle = 0.5f * (box.min[a] + box.max[a]);
    first.max[a] = middle;
    second.min[a] = middle;
    return isHidden(first, splits - 1) && isHidden(second, splits - 1);
}

bool OccluderRaster::isHiddenWhole(const BoundingBox& box) const {
    float nearest = FAR_AWAY;
    float minX = FAR_AWAY, maxX = -FAR_AWAY, minY = FAR_AWAY, maxY = -FAR_AWAY;
    for (int k = 0; k < 8; ++k) {
        const Vec3 c(k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y, k & 4 ? box.max.z : box.min.z);
        float d, nx, ny;
        toView(c, d, nx, ny);
        nearest = std::min(nearest, d);
        minX = std::min(minX, nx);
        maxX = std::max(maxX, nx);
        minY = std::min(minY, ny);
        maxY = std::max(maxY, ny);
    }
    if (!(nearest > MIN_DEPTH)) return false;
    const int u0 = std::max(tileOf(minX, TILES_X), 0), u1 = std::min(tileOf(maxX, TILES_X), TILES_X - 1);
    const int v0 = std::max(tileOf(minY, TILES_Y), 0), v1 = std::min(tileOf(maxY, TILES_Y), TILES_Y - 1);
    // Wholly off the screen: no pixel shows it.
    if (u0 > u1 || v0 > v1) return true;
    for (int v = v0; v <= v1; ++v)
        for (int u = u0; u <= u1; ++u)
            if (!(depth[v][u] + DEPTH_MARGIN < nearest)) return false;
    return true;
}

int OccluderRaster::coveredTiles() const {
    int n = 0;
    for (const auto& row : depth)
        for (float d : row) n += d < FAR_AWAY;
    return n;
}

}  // namespace kw
