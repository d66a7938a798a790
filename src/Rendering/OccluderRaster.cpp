#include "Rendering/OccluderRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace kw {

namespace {

constexpr float FAR_AWAY = std::numeric_limits<float>::infinity();
// Occluders shrink by this much: a pixel wholly inside the shrunk box's
// outline lies inside the real one's by far more than any rounding.
constexpr float SHRINK = 0.01f;
// How far past a side of the view (in clip units per unit of depth) a
// corner must lie to count as beyond it.
constexpr float CLIP_SLACK = 1e-3f;
// A tested outline grows by this much (in NDC) for any rounding of its corners.
constexpr float OUTLINE_GROWTH = 1e-4f;

// Pixel sizes in NDC, and half of them.
constexpr float PIXEL_W = 2.0f / float(OccluderRaster::PIXELS_X);
constexpr float PIXEL_H = 2.0f / float(OccluderRaster::PIXELS_Y);
constexpr float HALF_W = 0.5f * PIXEL_W;
constexpr float HALF_H = 0.5f * PIXEL_H;

// The pixel column (or row) holding NDC coordinate n, clamped to one outside
// the screen on either side.
int pixelOf(float n, float size, int pixels) {
    const float p = std::max(-1.0f, std::min((n + 1.0f) / size, float(pixels)));
    return int(std::floor(p));
}

struct Point {
    float x, y;
};

float cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of n points, counter-clockwise, into hull (n + 1 entries
// of room); returns its number of corners. Monotone chain.
int convexHull(Point* points, int n, Point* hull) {
    std::sort(points, points + n,
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    return k - 1;
}

}  // namespace

OccluderRaster::OccluderRaster()
    : inverseDepth(size_t(PIXELS_X) * PIXELS_Y, 0.0f), blockLeast(size_t(BLOCKS_X) * BLOCKS_Y, 0.0f) {}

void OccluderRaster::begin(const Mat4x4& view_, const Mat4x4& projection) {
    view = view_;
    p00 = projection.get(0, 0);
    p11 = projection.get(1, 1);
    nearPlane = projection.get(2, 3) / (projection.get(2, 2) - 1.0f);
    Mat4x4 inverse = view_;
    if (!inverse.invert()) inverse = IDENTITY;
    eye = Vec3(inverse.get(0, 3), inverse.get(1, 3), inverse.get(2, 3));
    axisX = Vec3(inverse.get(0, 0), inverse.get(1, 0), inverse.get(2, 0));
    axisY = Vec3(inverse.get(0, 1), inverse.get(1, 1), inverse.get(2, 1));
    axisZ = Vec3(-inverse.get(0, 2), -inverse.get(1, 2), -inverse.get(2, 2));
    std::fill(inverseDepth.begin(), inverseDepth.end(), 0.0f);
    std::fill(blockLeast.begin(), blockLeast.end(), 0.0f);
}

void OccluderRaster::project(const Vec3& lo, const Vec3& hi, float cx[8], float cy[8], float d[8]) const {
    // The lowest corner's view position, then each axis's step along the box: corner k adds the steps of its bits.
    const Vec3 base(view.get(0, 0) * lo.x + view.get(0, 1) * lo.y + view.get(0, 2) * lo.z + view.get(0, 3),
                    view.get(1, 0) * lo.x + view.get(1, 1) * lo.y + view.get(1, 2) * lo.z + view.get(1, 3),
                    view.get(2, 0) * lo.x + view.get(2, 1) * lo.y + view.get(2, 2) * lo.z + view.get(2, 3));
    const Vec3 size = hi - lo;
    const Vec3 step[3] = {Vec3(view.get(0, 0), view.get(1, 0), view.get(2, 0)) * size.x,
                          Vec3(view.get(0, 1), view.get(1, 1), view.get(2, 1)) * size.y,
                          Vec3(view.get(0, 2), view.get(1, 2), view.get(2, 2)) * size.z};
    for (int k = 0; k < 8; ++k) {
        Vec3 v = base;
        if (k & 1) v += step[0];
        if (k & 2) v += step[1];
        if (k & 4) v += step[2];
        cx[k] = p00 * v.x;
        cy[k] = p11 * v.y;
        d[k] = -v.z;
    }
}

void OccluderRaster::addOccluder(const Vec3& lo, const Vec3& hi) {
    const Vec3 sLo(lo.x + SHRINK, lo.y + SHRINK, lo.z + SHRINK);
    const Vec3 sHi(hi.x - SHRINK, hi.y - SHRINK, hi.z - SHRINK);
    if (!(sLo.x < sHi.x && sLo.y < sHi.y && sLo.z < sHi.z)) return;
    float cx[8], cy[8], d[8];
    project(sLo, sHi, cx, cy, d);
    float nearest = FAR_AWAY, farthest = 0.0f;
    for (float dk : d) {
        nearest = std::min(nearest, dk);
        farthest = std::max(farthest, dk);
    }
    if (!(nearest > MIN_DEPTH)) return;
    Point corners[8];
    for (int k = 0; k < 8; ++k) {
        const float inv = 1.0f / d[k];
        corners[k] = Point{cx[k] * inv, cy[k] * inv};
    }
    if (!(nearest > MIN_DEPTH)) return;
    float minY = FAR_AWAY, maxY = -FAR_AWAY, minX = FAR_AWAY, maxX = -FAR_AWAY;
    for (const Point& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Only pixels wholly inside the outline's rectangle can be covered.
    const int v0 = std::max(pixelOf(minY, PIXEL_H, PIXELS_Y) + 1, 0);
    const int v1 = std::min(pixelOf(maxY, PIXEL_H, PIXELS_Y) - 1, PIXELS_Y - 1);
    const int uMin = std::max(pixelOf(minX, PIXEL_W, PIXELS_X) + 1, 0);
    const int uMax = std::min(pixelOf(maxX, PIXEL_W, PIXELS_X) - 1, PIXELS_X - 1);
    if (v0 > v1 || uMin > uMax) return;
    // Nothing to gain where nearer occluders already cover every pixel.
    const float mostInverse = 1.0f / nearest;
    const int bx0 = uMin / BLOCK, bx1 = uMax / BLOCK;
    if (!gains(bx0, bx1, v0 / BLOCK, v1 / BLOCK, mostInverse)) return;

    // With every corner in front of the eye, the box's outline is the hull
    // of its projected corners.
    Point hull[17];
    const int n = convexHull(corners, 8, hull);
    if (n < 3) return;
    // Edge k bounds the centre of a pixel wholly inside it on one side:
    // u > at[k] + v * dt[k] (up) or u < that (!up), in pixel units.
    float at[8], dt[8];
    bool up[8];
    int edges = 0;
    for (int k = 0; k < n; ++k) {
        const Point& p = hull[k];
        const Point& q = hull[k + 1];
        // a x + b y + c > 0 inside, less the pixel's half extents.
        const float ea = p.y - q.y, eb = q.x - p.x;
        const float ec = -(ea * p.x + eb * p.y) - std::fabs(ea) * HALF_W - std::fabs(eb) * HALF_H;
        if (ea == 0.0f) {
            // A level edge bounds the rows: b y + c > 0 at the row's centre.
            continue;
        }
        // Centre x = -1 + (u + 0.5) * PIXEL_W and y = -1 + (v + 0.5) * PIXEL_H.
        const float yAt0 = -1.0f + HALF_H;
        at[edges] = (-(eb * yAt0 + ec) / ea + 1.0f) / PIXEL_W - 0.5f;
        dt[edges] = -(eb * PIXEL_H) / ea / PIXEL_W;
        up[edges] = ea > 0.0f;
        ++edges;
    }
    // Level edges lie at the outline's lowest or highest point: the rows
    // already stop a pixel short of them.

    // A line of sight through the outline enters the box where it crosses
    // the last of the box's near faces: on the plane x_a = c of a face
    // turned to the eye, 1 / depth is affine on the screen. The entry depth
    // is the largest of those depths, so 1 / depth the least of the affine
    // functions; over a pixel each is least at a corner. An axis whose
    // faces both lie beyond the eye's sides bounds nothing.
    float fa[3] = {0.0f, 0.0f, 0.0f}, fb[3] = {0.0f, 0.0f, 0.0f};
    float fc[3] = {FAR_AWAY, FAR_AWAY, FAR_AWAY};
    bool anyPlane = false;
    for (int a = 0; a < 3; ++a) {
        float plane;
        if (eye[a] < sLo[a])
            plane = sLo[a];
        else if (eye[a] > sHi[a])
            plane = sHi[a];
        else
            continue;
        const float inv = 1.0f / (plane - eye[a]);
        fa[a] = axisX[a] / p00 * inv;
        fb[a] = axisY[a] / p11 * inv;
        fc[a] = axisZ[a] * inv;
        anyPlane = true;
    }
    if (!anyPlane) return;
    // The entry never lies past the box's farthest corner.
    const float leastInverse = 1.0f / farthest;

    // Blocks where every pixel already holds something nearer than the
    // box's nearest corner are passed over, decided per row of blocks.
    bool skip[BLOCKS_X];
    int touched0 = BLOCKS_X, touched1 = -1;
    for (int v = v0; v <= v1; ++v) {
        const int by = v / BLOCK;
        if (v == v0 || v % BLOCK == 0) {
            bool all = true;
            for (int bx = bx0; bx <= bx1; ++bx) {
                skip[bx] = blockLeast[size_t(by) * BLOCKS_X + bx] >= mostInverse;
                all = all && skip[bx];
            }
            if (all) {
                v = by * BLOCK + BLOCK - 1;  // on to the next row of blocks
                continue;
            }
        }
        // The run of pixels of this row wholly inside every edge.
        int u0 = uMin, u1 = uMax;
        for (int k = 0; k < edges; ++k) {
            const float t = std::max(-2.0f, std::min(at[k] + float(v) * dt[k], float(PIXELS_X) + 2.0f));
            if (up[k])
                u0 = std::max(u0, int(std::floor(t)) + 1);
            else
                u1 = std::min(u1, int(std::ceil(t)) - 1);
        }
        if (u0 <= u1) {
            const float yc = -1.0f + (float(v) + 0.5f) * PIXEL_H;
            // Each plane's value at the row's pixel u, least over the pixel: c + a * u.
            float c[3], a[3];
            for (int p = 0; p < 3; ++p) {
                a[p] = fa[p] * PIXEL_W;
                c[p] = fa[p] * (-1.0f + HALF_W) + fb[p] * yc + fc[p] - std::fabs(fa[p]) * HALF_W -
                       std::fabs(fb[p]) * HALF_H;
            }
            float* row = inverseDepth.data() + size_t(v) * PIXELS_X;
            for (int bx = u0 / BLOCK; bx <= u1 / BLOCK; ++bx) {
                if (skip[bx]) continue;
                touched0 = std::min(touched0, bx);
                touched1 = std::max(touched1, bx);
                const int ua = std::max(u0, bx * BLOCK), ub = std::min(u1, bx * BLOCK + BLOCK - 1);
#if defined(__SSE2__)
                // The block's row four pixels at a time, those outside the
                // run masked to 0, which no pixel's value is below.
                static_assert(BLOCK % 4 == 0, "blocks hold whole groups of four pixels");
                const __m128 steps = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
                const __m128 from = _mm_set1_ps(float(ua) - 0.5f), to = _mm_set1_ps(float(ub) + 0.5f);
                for (int u = bx * BLOCK; u < bx * BLOCK + BLOCK; u += 4) {
                    if (u + 3 < ua || u > ub) continue;
                    const __m128 fu = _mm_add_ps(_mm_set1_ps(float(u)), steps);
                    const __m128 p0 = _mm_add_ps(_mm_set1_ps(c[0]), _mm_mul_ps(_mm_set1_ps(a[0]), fu));
                    const __m128 p1 = _mm_add_ps(_mm_set1_ps(c[1]), _mm_mul_ps(_mm_set1_ps(a[1]), fu));
                    const __m128 p2 = _mm_add_ps(_mm_set1_ps(c[2]), _mm_mul_ps(_mm_set1_ps(a[2]), fu));
                    const __m128 inv = _mm_max_ps(_mm_min_ps(_mm_min_ps(p0, p1), p2), _mm_set1_ps(leastInverse));
                    const __m128 inRun = _mm_and_ps(_mm_cmpgt_ps(fu, from), _mm_cmplt_ps(fu, to));
                    _mm_storeu_ps(row + u, _mm_max_ps(_mm_loadu_ps(row + u), _mm_and_ps(inv, inRun)));
                }
                continue;
#endif
                for (int u = ua; u <= ub; ++u) {
                    const float fu = float(u);
                    const float inv = std::min(std::min(c[0] + a[0] * fu, c[1] + a[1] * fu), c[2] + a[2] * fu);
                    row[u] = std::max(row[u], std::max(inv, leastInverse));
                }
            }
        }
        // A row of blocks done: their least values again.
        if ((v % BLOCK == BLOCK - 1 || v == v1) && touched0 <= touched1) {
            for (int bx = touched0; bx <= touched1; ++bx) updateLeast(bx, by);
            touched0 = BLOCKS_X;
            touched1 = -1;
        }
    }
}

bool OccluderRaster::gains(int bx0, int bx1, int by0, int by1, float mostInverse) const {
    for (int by = by0; by <= by1; ++by)
        for (int bx = bx0; bx <= bx1; ++bx)
            if (blockLeast[size_t(by) * BLOCKS_X + bx] < mostInverse) return true;
    return false;
}

bool OccluderRaster::mayGain(const Vec3& lo, const Vec3& hi) const {
    float cx[8], cy[8], d[8];
    project(lo, hi, cx, cy, d);
    float nearest = FAR_AWAY, minX = FAR_AWAY, maxX = -FAR_AWAY, minY = FAR_AWAY, maxY = -FAR_AWAY;
    for (int k = 0; k < 8; ++k) {
        nearest = std::min(nearest, d[k]);
        if (!(d[k] > MIN_DEPTH)) return true;
        minX = std::min(minX, cx[k] / d[k]);
        maxX = std::max(maxX, cx[k] / d[k]);
        minY = std::min(minY, cy[k] / d[k]);
        maxY = std::max(maxY, cy[k] / d[k]);
    }
    const int v0 = std::max(pixelOf(minY, PIXEL_H, PIXELS_Y) + 1, 0);
    const int v1 = std::min(pixelOf(maxY, PIXEL_H, PIXELS_Y) - 1, PIXELS_Y - 1);
    const int u0 = std::max(pixelOf(minX, PIXEL_W, PIXELS_X) + 1, 0);
    const int u1 = std::min(pixelOf(maxX, PIXEL_W, PIXELS_X) - 1, PIXELS_X - 1);
    if (v0 > v1 || u0 > u1) return true;
    return gains(u0 / BLOCK, u1 / BLOCK, v0 / BLOCK, v1 / BLOCK, 1.0f / nearest);
}

void OccluderRaster::updateLeast(int bx, int by) {
#if defined(__SSE2__)
    __m128 least = _mm_set1_ps(FAR_AWAY);
    for (int v = by * BLOCK; v < (by + 1) * BLOCK; ++v) {
        const float* row = inverseDepth.data() + size_t(v) * PIXELS_X + bx * BLOCK;
        for (int u = 0; u < BLOCK; u += 4) least = _mm_min_ps(least, _mm_loadu_ps(row + u));
    }
    // The least of the four lanes.
    least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(1, 0, 3, 2)));
    least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(2, 3, 0, 1)));
    blockLeast[size_t(by) * BLOCKS_X + bx] = _mm_cvtss_f32(least);
#else
    float m = FAR_AWAY;
    for (int v = by * BLOCK; v < (by + 1) * BLOCK; ++v) {
        const float* row = inverseDepth.data() + size_t(v) * PIXELS_X + bx * BLOCK;
        for (int u = 0; u < BLOCK; ++u) m = std::min(m, row[u]);
    }
    blockLeast[size_t(by) * BLOCKS_X + bx] = m;
#endif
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
    // Bit set while every corner so far lies beyond that side of the view:
    // right, left, top, bottom, in front of the near plane.
    unsigned outside = 31;
    float cxs[8], cys[8], ds[8];
    project(box.min, box.max, cxs, cys, ds);
    for (int k = 0; k < 8; ++k) {
        const float d = ds[k], cx = cxs[k], cy = cys[k];
        const float nx = d > 0.0f ? cx / d : 0.0f, ny = d > 0.0f ? cy / d : 0.0f;
        nearest = std::min(nearest, d);
        minX = std::min(minX, nx);
        maxX = std::max(maxX, nx);
        minY = std::min(minY, ny);
        maxY = std::max(maxY, ny);
        // GL clips x and y to [-d, d] and depth to the near plane; a little
        // inside those bounds still counts as seen.
        const float slack = CLIP_SLACK * (std::fabs(d) + 1.0f);
        unsigned beyond = 0;
        if (cx - d > slack) beyond |= 1u;
        if (-cx - d > slack) beyond |= 2u;
        if (cy - d > slack) beyond |= 4u;
        if (-cy - d > slack) beyond |= 8u;
        if (d < 0.5f * nearPlane) beyond |= 16u;
        outside &= beyond;
    }
    // Wholly beyond one side of the view: no pixel shows it.
    if (outside != 0) return true;
    if (!(nearest > MIN_DEPTH)) return false;
    const int u0 = std::max(pixelOf(minX - OUTLINE_GROWTH, PIXEL_W, PIXELS_X), 0);
    const int u1 = std::min(pixelOf(maxX + OUTLINE_GROWTH, PIXEL_W, PIXELS_X), PIXELS_X - 1);
    const int v0 = std::max(pixelOf(minY - OUTLINE_GROWTH, PIXEL_H, PIXELS_Y), 0);
    const int v1 = std::min(pixelOf(maxY + OUTLINE_GROWTH, PIXEL_H, PIXELS_Y), PIXELS_Y - 1);
    // Wholly off the screen: no pixel shows it.
    if (u0 > u1 || v0 > v1) return true;
    if (!(nearest > DEPTH_MARGIN)) return false;
    // Every pixel's occluder lies nearer than nearest - DEPTH_MARGIN.
    const float bound = 1.0f / (nearest - DEPTH_MARGIN);
    for (int by = v0 / BLOCK; by <= v1 / BLOCK; ++by)
        for (int bx = u0 / BLOCK; bx <= u1 / BLOCK; ++bx) {
            if (blockLeast[size_t(by) * BLOCKS_X + bx] > bound) continue;
            const int va = std::max(v0, by * BLOCK), vb = std::min(v1, by * BLOCK + BLOCK - 1);
            const int ua = std::max(u0, bx * BLOCK), ub = std::min(u1, bx * BLOCK + BLOCK - 1);
            for (int v = va; v <= vb; ++v) {
                const float* row = inverseDepth.data() + size_t(v) * PIXELS_X;
                for (int u = ua; u <= ub; ++u)
                    if (!(row[u] > bound)) return false;
            }
        }
    return true;
}

int OccluderRaster::coveredPixels() const {
    int n = 0;
    for (float d : inverseDepth) n += d > 0.0f;
    return n;
}

}  // namespace kw
