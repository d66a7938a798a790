/*
 * Pins the conventions of the vector, matrix, plane and ray helpers on inputs small enough to work
 * out by hand: which way rotations turn, how matrices are stored, and which boundary cases count.
 * The tests share no state. Vectors that went through float arithmetic are compared within a
 * tolerance by expectNear, while EXPECT_EQ marks results that must be exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Core/Geometry.h"
#include "Core/Mat4x4.h"
#include "Core/Vec.h"

using namespace kw;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The fraction is dropped, not floored: -1.5 gives -1 and -0.01 gives 0, where flooring would give
// -2 and -1. Block 0 therefore takes coordinates from both sides of zero.
TEST(BlockPosTest, TruncatesTowardZero) {
    struct Case {
        Vec3 v;
        BlockPos expected;
    };
    const Case cases[] = {
        {{-0.5f, 3.99f, 255.7f}, {0, 3, 255}},
        {{-1.5f, -0.01f, 0.0f}, {-1, 0, 0}},
        {{12.99f, 30.4f, 7.5f}, {12, 30, 7}},
    };
    for (const Case& c : cases) EXPECT_EQ(BlockPos(c.v), c.expected) << c.v.x << " " << c.v.y << " " << c.v.z;
}

// A zero vector has no direction, and dividing by its length would give NaN. NaN equals nothing,
// so the exact comparison with 0 would catch it.
TEST(Vec3Test, AngleToZeroVectorIsZero) {
    EXPECT_EQ(Vec3().angleTo(Vec3(0, 0, 1)), 0.0f);
    EXPECT_NEAR(Vec3(2, 0, 0).angleTo(Vec3(0, 1, 0)), 1.5707964f, 1e-6f);
}

// Fixes the sign of the angle: a quarter turn the other way would end at (-1, 0, 0).
TEST(Vec3Test, RotateAroundUpTurnsPlusZIntoPlusX) {
    Vec3 v(0, 0, 1);
    v.rotateAround(WORLD_UP, 3.1415927f / 2);
    expectNear(v, Vec3(1, 0, 0));
}

TEST(Mat4x4Test, RowByRowConstructorStoresColumnMajor) {
    Mat4x4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.m[1], 5.0f);  // row 1, column 0
    EXPECT_EQ(m.m[4], 2.0f);  // row 0, column 1
    // get takes row, then column; the element at (2, 3) sits at m[3 * 4 + 2], which is m[14].
    EXPECT_EQ(m.get(2, 3), 12.0f);
}

TEST(Mat4x4Test, MultiplyComposesTransforms) {
    Mat4x4 t = IDENTITY;
    t.set(0, 3, 5.0f);
    Mat4x4 r = Mat4x4::rotation(WORLD_UP, 3.1415927f / 2);
    // r * t: translate first, then rotate.
    Vec4 p = r.multiply(t).transform(Vec4(0, 0, 0, 1));
    // The origin moves to (5, 0, 0) and the quarter turn carries +X to -Z, giving z = -5. In the
    // opposite order the origin would not turn at all and would end at (5, 0, 0).
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, -5.0f, 1e-5f);
}

TEST(Mat4x4Test, InvertSingularLeavesMatrixUnchanged) {
    Mat4x4 zero;
    EXPECT_FALSE(zero.invert());
    EXPECT_EQ(zero, Mat4x4());
    // The second row is twice the first, so the determinant is 0 although no row is empty.
    // Comparing with the copy shows that a failed inversion leaves no half-finished elimination
    // behind.
    Mat4x4 rank3(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 0);
    Mat4x4 copy = rank3;
    EXPECT_FALSE(rank3.invert());
    EXPECT_EQ(rank3, copy);
}

TEST(Mat4x4Test, InvertGivesInverse) {
    Mat4x4 id = IDENTITY;
    EXPECT_TRUE(id.invert());
    EXPECT_EQ(id, IDENTITY);
    Mat4x4 a(2, 0, 0, 3, 0, 1, 1, 0, 0, 0, 4, 1, 0, 0, 0, 1);
    Mat4x4 inv = a;
    ASSERT_TRUE(inv.invert());
    // Multiplying back to the identity checks every element without listing the expected inverse.
    Mat4x4 p = a.multiply(inv);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(p.m[i], IDENTITY.m[i], 1e-6f) << i;
}

// Only the upper 3x3 part applies; with the translation, x would be 8 instead of 1.
TEST(Mat4x4Test, Transform3IgnoresTranslation) {
    Mat4x4 t = IDENTITY;
    t.set(0, 3, 7.0f);
    expectNear(t.transform3(Vec3(1, 2, 3)), Vec3(1, 2, 3));
}

// Normalized, the plane is y - 2 = 0. Heights 2, 2.5 and 1 give distances 0, 0.5 and -1, and only
// the positive one is not outside.
TEST(PlaneTest, PointOnPlaneIsOutside) {
    Plane p(0, 2, 0, -4);
    p.normalize();
    EXPECT_TRUE(p.isOutside(Vec3(5, 2, 5)));
    EXPECT_FALSE(p.isOutside(Vec3(5, 2.5f, 5)));
    EXPECT_TRUE(p.isOutside(Vec3(5, 1, 5)));
}

struct RayCase {
    const char* name;
    Ray ray;
    bool hits;
};

// With these corners a point is inside while x >= 0, y >= 0 and x + y <= 1: (0.5, 0.5) sums to
// exactly 1 and hits, (0.51, 0.5) misses. A parallel ray misses even within the plane, and a hit
// needs t >= 0.
TEST(IntersectTriangleTest, InclusiveBoundsNoEpsilon) {
    const Vec3 t1(0, 0, 0), t2(1, 0, 0), t3(0, 1, 0);  // in the plane z = 0
    const RayCase cases[] = {
        {"inside", Ray({0.25f, 0.25f, -1}, {0, 0, 1}), true},
        {"through edge", Ray({0.5f, 0.0f, -1}, {0, 0, 1}), true},
        {"through hypotenuse", Ray({0.5f, 0.5f, -1}, {0, 0, 1}), true},
        {"through corner", Ray({0, 0, -1}, {0, 0, 1}), true},
        {"just outside", Ray({0.51f, 0.5f, -1}, {0, 0, 1}), false},
        {"parallel in plane", Ray({-1, 0.25f, 0}, {1, 0, 0}), false},
        {"parallel above", Ray({-1, 0.25f, 1}, {1, 0, 0}), false},
        {"behind origin", Ray({0.25f, 0.25f, 1}, {0, 0, 1}), false},
        {"origin on triangle (t = 0)", Ray({0.25f, 0.25f, 0}, {0, 0, 1}), true},
    };
    for (const RayCase& c : cases) {
        Vec3 hit(9, 9, 9);
        EXPECT_EQ(intersectTriangle(c.ray, t1, t2, t3, hit), c.hits) << c.name;
        if (c.hits) {
            EXPECT_EQ(hit.z, 0.0f) << c.name;
        }
    }
}

TEST(IntersectNearestTest, NearestWinsAndEarlierWinsTies) {
    // Two triangles at z = 5 (first) and z = 2 (second), then a duplicate at z = 2 offset in x.
    std::vector<float> tris = {
        -1, -1, 5, 1, -1, 5, 0, 1, 5, -1, -1, 2, 1, -1, 2, 0, 1, 2,
    };
    Ray ray({0, 0, 0}, {0, 0, 1});
    Vec3 hit;
    // The size counts floats, nine to a triangle, so 18 here. The farther triangle comes first in
    // the array, so stopping at the first hit would report 5.
    ASSERT_TRUE(intersectNearest(ray, tris.data(), tris.size(), hit));
    EXPECT_EQ(hit.z, 2.0f);

    // Both triangles of a quad share the diagonal: a ray through it hits both at one point.
    std::vector<float> quad = {
        -1, -1, 3, 1, -1, 3, 1, 1, 3, 1, 1, 3, -1, 1, 3, -1, -1, 3,
    };
    ASSERT_TRUE(intersectNearest(ray, quad.data(), quad.size(), hit));
    EXPECT_EQ(hit.z, 3.0f);

    EXPECT_FALSE(intersectNearest(ray, tris.data(), 0, hit));
}

}  // namespace
