// 4x4 float matrix stored column-major, the layout glLoadMatrixf takes:
// element (row r, column c) is m[r + 4c].
#pragma once

#include "Core/Vec.h"

namespace kw {

struct Mat4x4 {
    float m[16] = {};

    Mat4x4() = default;  // the zero matrix
    // The sixteen values are given row by row.
    Mat4x4(float a00, float a01, float a02, float a03, float a10, float a11, float a12, float a13, float a20, float a21,
           float a22, float a23, float a30, float a31, float a32, float a33);

    float get(int row, int col) const { return m[row + 4 * col]; }
    void set(int row, int col, float v) { m[row + 4 * col] = v; }
    const float* data() const { return m; }

    Mat4x4 multiply(const Mat4x4& b) const;
    Vec4 transform(const Vec4& v) const;
    // Upper-left 3x3 block only; translation is ignored.
    Vec3 transform3(const Vec3& v) const;
    // Adjugate method without pivoting. False, and the matrix unchanged,
    // when the determinant is exactly 0.
    bool invert();

    // Right-handed rotation about axis (as glRotatef, radians). The axis is not normalised.
    static Mat4x4 rotation(const Vec3& axis, float angle);

    bool operator==(const Mat4x4& o) const;
};

extern const Mat4x4 IDENTITY;

}  // namespace kw
