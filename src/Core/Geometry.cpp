/*
 * Tests a ray against triangles: the single test yields the hit point, and the search runs it over
 * a flat float array and keeps the closest point.
 */
#include "Core/Geometry.h"

#include <cfloat>
#include <cmath>

namespace kw {

void Plane::normalize() {
    float len = std::sqrt(a * a + b * b + c * c);
    a /= len;
    b /= len;
    c /= len;
    // d is divided too, so the plane keeps its points: (0, 2, 0, 4) becomes (0, 1, 0, 2).
    d /= len;
}

bool intersectTriangle(const Ray& ray, const Vec3& t1, const Vec3& t2, const Vec3& t3, Vec3& hit) {
    Vec3 e1 = t2 - t1;
    Vec3 e2 = t3 - t1;
    Vec3 s1 = ray.direction.cross(e2);
    float divisor = s1.dot(e1);
    // Also 0 for a triangle without area, so the division below never sees 0.
    if (divisor == 0.0f) return false;
    float inv = 1.0f / divisor;
    Vec3 d = ray.origin - t1;
    float b1 = d.dot(s1) * inv;
    if (b1 < 0.0f || b1 > 1.0f) return false;
    Vec3 s2 = d.cross(e1);
    float b2 = ray.direction.dot(s2) * inv;
    if (b2 < 0.0f || b1 + b2 > 1.0f) return false;
    float t = e2.dot(s2) * inv;
    if (t < 0.0f) return false;
    hit = ray.origin + ray.direction * t;
    return true;
}

bool intersectNearest(const Ray& ray, const float* tris, size_t floatCount, Vec3& hit) {
    float best = FLT_MAX;
    bool any = false;
    // Floats after the last full nine are ignored: a count of 20 tests two triangles.
    for (size_t i = 0; i + 9 <= floatCount; i += 9) {
        const float* p = tris + i;
        Vec3 candidate;
        if (!intersectTriangle(ray, Vec3(p[0], p[1], p[2]), Vec3(p[3], p[4], p[5]), Vec3(p[6], p[7], p[8]), candidate))
            continue;
        float dist = (ray.origin - candidate).length();
        if (dist < best) {
            best = dist;
            hit = candidate;
            any = true;
        }
    }
    return any;
}

}  // namespace kw
