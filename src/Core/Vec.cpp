/*
 * Holds the vector operations that need square roots, trigonometry or Mat4x4, which keeps those
 * includes out of Vec.h.
 */
#include "Core/Vec.h"

#include <cmath>

#include "Core/Mat4x4.h"

namespace kw {

const Vec3 WORLD_UP(0.0f, 1.0f, 0.0f);

float Vec3::length() const { return std::sqrt(lengthSquared()); }

Vec3 Vec3::normalized() const { return scale(1.0f / length()); }

float Vec3::angleTo(const Vec3& u) const {
    float len = length();
    if (len == 0.0f) return 0.0f;
    // Only this vector's length is divided out, because u already has length 1.
    return std::acos(dot(u) / len);
}

void Vec3::rotateAround(const Vec3& axis, float angle) { *this = Mat4x4::rotation(axis, angle).transform3(*this); }

}  // namespace kw
