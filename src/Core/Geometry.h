// Planes, boxes, rays and the ray-triangle tests used for picking blocks
// and animals. Exact comparisons, no epsilon anywhere.
#pragma once

#include <cstddef>

#include "Core/Vec.h"

namespace kw {

struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
    Plane() = default;
    Plane(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
    void normalize();
    // A point exactly on the plane counts as outside.
    bool isOutside(const Vec3& p) const { return a * p.x + b * p.y + c * p.z + d <= 0.0f; }
};

struct BoundingBox {
    Vec3 min, max;
    BoundingBox() = default;
    BoundingBox(const Vec3& mn, const Vec3& mx) : min(mn), max(mx) {}
    BoundingBox(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
        : min(minX, minY, minZ), max(maxX, maxY, maxZ) {}
};

struct Ray {
    Vec3 origin, direction;
    Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(d) {}
};

// Moeller-Trumbore with inclusive bounds: edges, corners and t = 0 hit;
// a ray parallel to the plane never does.
bool intersectTriangle(const Ray& ray, const Vec3& t1, const Vec3& t2, const Vec3& t3, Vec3& hit);

// tris holds nine floats per triangle. Of equal distances the earlier triangle wins.
bool intersectNearest(const Ray& ray, const float* tris, size_t floatCount, Vec3& hit);

}  // namespace kw
