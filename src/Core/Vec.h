// Small float vectors and integer cell coordinates. Plain values: no
// allocation, no virtual calls. Angles are radians.
#pragma once

#include <cstdint>

namespace kw {

// Serves as both point and direction. The arithmetic methods return new values; only the compound
// operators, rotateAround and writes through operator[] or the fields change the vector itself.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // There is no range check: an index other than 0 or 1 gives z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Vec3 add(const Vec3& u) const { return {x + u.x, y + u.y, z + u.z}; }
    Vec3 sub(const Vec3& u) const { return {x - u.x, y - u.y, z - u.z}; }
    Vec3 scale(float s) const { return {s * x, s * y, s * z}; }
    float dot(const Vec3& u) const { return x * u.x + y * u.y + z * u.z; }
    // Right-handed, so order matters: (1,0,0) cross (0,1,0) is (0,0,1), and swapping the two flips
    // the sign.
    Vec3 cross(const Vec3& u) const { return {y * u.z - z * u.y, z * u.x - x * u.z, x * u.y - y * u.x}; }
    float length() const;
    // Avoids the square root, which is enough for comparing lengths.
    float lengthSquared() const { return x * x + y * y + z * z; }
    // Callers never pass the zero vector.
    Vec3 normalized() const;
    // u is a unit vector; 0 when this vector has length exactly 0.
    float angleTo(const Vec3& u) const;
    // In place: applies the 3x3 part of Mat4x4::rotation(axis, angle).
    void rotateAround(const Vec3& axis, float angle);

    Vec3 operator+(const Vec3& u) const { return add(u); }
    Vec3 operator-(const Vec3& u) const { return sub(u); }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return scale(s); }
    Vec3& operator+=(const Vec3& u) {
        x += u.x;
        y += u.y;
        z += u.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& u) {
        x -= u.x;
        y -= u.y;
        z -= u.z;
        return *this;
    }
    // Exact comparison without a tolerance: results that differ only by rounding are unequal, and
    // a NaN component makes a vector unequal even to itself.
    bool operator==(const Vec3& u) const { return x == u.x && y == u.y && z == u.z; }
    bool operator!=(const Vec3& u) const { return !(*this == u); }
};

inline Vec3 operator*(float s, const Vec3& v) { return v.scale(s); }

struct Vec2 {
    float x = 0, y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z; explicit, so that the loss shows where it happens.
    explicit Vec2(const Vec3& v) : x(v.x), y(v.y) {}
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    Vec4() = default;
    Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w = 1 marks a point, so a matrix's translation column applies to it.
    explicit Vec4(const Vec3& v) : x(v.x), y(v.y), z(v.z), w(1.0f) {}
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
};

// Integer cell coordinates. Converting from Vec3 puts both 0.5 and -0.5 in cell 0, so code that
// needs the cell below must floor first; the components must fit int32_t.
struct BlockPos {
    int32_t x = 0, y = 0, z = 0;
    BlockPos() = default;
    BlockPos(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}
    // Truncates toward zero: -0.5 becomes 0, not -1.
    explicit BlockPos(const Vec3& v)
        : x(static_cast<int32_t>(v.x)), y(static_cast<int32_t>(v.y)), z(static_cast<int32_t>(v.z)) {}
    bool operator==(const BlockPos& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const BlockPos& o) const { return !(*this == o); }
};

extern const Vec3 WORLD_UP;

}  // namespace kw
