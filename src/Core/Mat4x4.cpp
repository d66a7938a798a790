/*
 * Builds, multiplies, inverts and applies 4x4 matrices. Building, multiplying and transforming go
 * through get and set, which hide the column-major storage; inversion and comparison work on the
 * raw array. Vectors are columns on the right, so a.multiply(b) applied to a vector acts as b
 * first, then a.
 */
#include "Core/Mat4x4.h"

#include <cmath>

namespace kw {

const Mat4x4 IDENTITY(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

Mat4x4::Mat4x4(float a00, float a01, float a02, float a03, float a10, float a11, float a12, float a13, float a20,
               float a21, float a22, float a23, float a30, float a31, float a32, float a33) {
    // The arguments come by rows but m is stored by columns, so set places each one: a03 is
    // rows[3] and lands in m[12].
    const float rows[16] = {a00, a01, a02, a03, a10, a11, a12, a13, a20, a21, a22, a23, a30, a31, a32, a33};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) set(r, c, rows[r * 4 + c]);
}

Mat4x4 Mat4x4::multiply(const Mat4x4& b) const {
    Mat4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += get(i, k) * b.get(k, j);
            out.set(i, j, s);
        }
    return out;
}

// With w = 1 the fourth column is added as a translation, with w = 0 it drops out. The result is
// not divided by its w.
Vec4 Mat4x4::transform(const Vec4& v) const {
    Vec4 r;
    for (int i = 0; i < 4; ++i) r[i] = get(i, 0) * v.x + get(i, 1) * v.y + get(i, 2) * v.z + get(i, 3) * v.w;
    return r;
}

Vec3 Mat4x4::transform3(const Vec3& v) const {
    return {get(0, 0) * v.x + get(0, 1) * v.y + get(0, 2) * v.z, get(1, 0) * v.x + get(1, 1) * v.y + get(1, 2) * v.z,
            get(2, 0) * v.x + get(2, 1) * v.y + get(2, 2) * v.z};
}

bool Mat4x4::invert() {
    // Collected apart because a points at m itself: writing in place would spoil the terms still
    // to come, and a zero determinant must leave m unchanged.
    float inv[16];
    const float* a = m;
    // Each entry is a signed 3x3 determinant that leaves out one row and one column, already
    // transposed: inv[4], row 0 and column 1 of the result, uses nothing from row 1 or column 0.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];

    // Expands along the first stored column, reusing four of the cofactors. For the diagonal 2, 2,
    // 2, 1, inv[0] is 4 and det is 8, so m[0] becomes 4 / 8 = 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0.0f) return false;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) m[i] = inv[i] * invDet;
    return true;
}

// Rodrigues' formula, given row by row. The axis must have length 1, or the result also scales and
// skews. About (0, 0, 1) by a quarter turn, c is about 0 and s is 1, so (1, 0, 0) goes to about
// (0, 1, 0).
Mat4x4 Mat4x4::rotation(const Vec3& axis, float angle) {
    const float x = axis.x, y = axis.y, z = axis.z;
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    return Mat4x4(x * x * t + c, x * y * t - z * s, x * z * t + y * s, 0, y * x * t + z * s, y * y * t + c,
                  y * z * t - x * s, 0, x * z * t - y * s, y * z * t + x * s, z * z * t + c, 0, 0, 0, 0, 1);
}

// Exact comparison: 0 equals -0, and a matrix holding a NaN differs even from itself.
bool Mat4x4::operator==(const Mat4x4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace kw
