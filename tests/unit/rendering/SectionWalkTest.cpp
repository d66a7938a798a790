// The visibility walk over sections: where it starts, where it may go, and
// that it reaches everything when in doubt.
#include <gtest/gtest.h>

#include <cstring>

#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"
#include "Rendering/Meshes/SectionConnectivity.h"
#include "Rendering/SectionWalk.h"

using namespace kw;

namespace {

// A section's openness is a 16-bit mask with one bit for each pair of faces that are joined inside
// it. A mask of only bit(FACE_NEG_X, FACE_POS_X) is a straight tunnel along x, and 0 is solid.
constexpr uint16_t bit(int a, int b) { return uint16_t(1u << facePairBit(a, b)); }

// GoogleTest builds a new fixture for each test, so the grid starts solid and the input starts at
// its defaults. Within one test both persist from run to run.
class SectionWalkTest : public ::testing::Test {
protected:
    void fill(uint16_t pairs) {
        for (auto& plane : grid)
            for (auto& layer : plane)
                for (uint16_t& p : layer) p = pairs;
    }
    // Sets the eye, reach, frustum and grid anew each time but leaves the column range and
    // eyeInOpaqueCell as the test last set them. The result is false when the walk gave up and
    // marked its whole range.
    bool run(const Vec3& eye, const Frustum* frustum = nullptr) {
        in.eye = eye;
        in.nearReach = 0.04f;
        in.frustum = frustum;
        in.connectivity = grid;
        return walk.run(in);
    }
    int reachedInLayer(int s) const {
        int n = 0;
        for (int i = 0; i < WALK_COLUMNS; ++i)
            for (int j = 0; j < WALK_COLUMNS; ++j) n += walk.isReached(i, s, j);
        return n;
    }

    uint16_t grid[WALK_COLUMNS][WALK_SECTION_LAYERS][WALK_COLUMNS] = {};
    SectionWalkInput in;
    SectionWalk walk;
};

TEST_F(SectionWalkTest, AnOpenWorldIsReachedEverywhere) {
    fill(ALL_FACE_PAIRS);
    // Sections are 16 cells wide, so this eye lies in section (6, 1, 3): 100.5 / 16 = 6.3, 30 / 16
    // = 1.9 and 60.5 / 16 = 3.8.
    EXPECT_TRUE(run(Vec3(100.5f, 30.0f, 60.5f)));
    EXPECT_EQ(walk.reachedCount(), 16 * 16 * 4);
}

TEST_F(SectionWalkTest, SolidSectionsAreReachedButNotCrossed) {
    fill(0);
    EXPECT_TRUE(run(Vec3(100.5f, 30.0f, 60.5f)));
    // The eye's section and its six neighbours; the one above is the last layer's.
    EXPECT_EQ(walk.reachedCount(), 7);
    EXPECT_TRUE(walk.isReached(6, 1, 3));
    EXPECT_TRUE(walk.isReached(5, 1, 3));
    EXPECT_TRUE(walk.isReached(7, 1, 3));
    EXPECT_TRUE(walk.isReached(6, 0, 3));
    EXPECT_TRUE(walk.isReached(6, 2, 3));
    EXPECT_TRUE(walk.isReached(6, 1, 2));
    EXPECT_TRUE(walk.isReached(6, 1, 4));
    // The start lets the walk out through every face whatever its own mask says, but (7, 1, 3) has
    // no joined faces, so nothing beyond it is reached.
    EXPECT_FALSE(walk.isReached(8, 1, 3));
}

TEST_F(SectionWalkTest, ATunnelLeadsOnlyWhereItsFacesJoin) {
    fill(0);
    // From the eye's section along +x: two tunnels from -x to +x, then one from -x to +z.
    grid[7][1][3] = bit(FACE_NEG_X, FACE_POS_X);
    grid[8][1][3] = bit(FACE_NEG_X, FACE_POS_X);
    grid[9][1][3] = bit(FACE_NEG_X, FACE_POS_Z);
    grid[9][1][4] = ALL_FACE_PAIRS;
    run(Vec3(100.5f, 30.0f, 60.5f));
    EXPECT_TRUE(walk.isReached(9, 1, 3));
    EXPECT_FALSE(walk.isReached(10, 1, 3)) << "the L turns to +z";
    EXPECT_TRUE(walk.isReached(9, 1, 4));
    EXPECT_TRUE(walk.isReached(10, 1, 4)) << "open past the bend";
    EXPECT_TRUE(walk.isReached(9, 1, 5));
    EXPECT_FALSE(walk.isReached(8, 1, 4)) << "never back towards the eye along x";
    EXPECT_FALSE(walk.isReached(8, 0, 3)) << "tunnels do not open downwards";
}

TEST_F(SectionWalkTest, NeverStepsBackTowardsTheEye) {
    fill(0);
    // A U: out along +x, a turn to +z, and back along -x towards the eye's column.
    grid[7][1][3] = bit(FACE_NEG_X, FACE_POS_X);
    grid[8][1][3] = bit(FACE_NEG_X, FACE_POS_Z);
    grid[8][1][4] = bit(FACE_NEG_Z, FACE_NEG_X);
    grid[7][1][4] = ALL_FACE_PAIRS;
    run(Vec3(100.5f, 30.0f, 60.5f));
    EXPECT_TRUE(walk.isReached(8, 1, 4));
    EXPECT_FALSE(walk.isReached(7, 1, 4)) << "no straight line comes back along -x";
    // The same turn away from the eye goes on.
    grid[8][1][4] = bit(FACE_NEG_Z, FACE_POS_X);
    grid[9][1][4] = ALL_FACE_PAIRS;
    run(Vec3(100.5f, 30.0f, 60.5f));
    // Entered from -z and left by +x, the bend now leads away from the eye on both axes, so the
    // walk may cross it.
    EXPECT_TRUE(walk.isReached(9, 1, 4));
    EXPECT_TRUE(walk.isReached(10, 1, 4));
}

TEST_F(SectionWalkTest, AnEyeNearASectionEdgeStartsOnBothSides) {
    fill(0);
    // 0.01 from the plane x = 112: the near plane can reach into the next section.
    run(Vec3(111.99f, 30.0f, 60.5f));
    // 111.99 + 0.04 passes 112, so sections 6 and 7 both count as starts. From 111.5 the reach
    // ends at 111.54 and only section 6 does.
    EXPECT_TRUE(walk.isReached(6, 1, 3));
    EXPECT_TRUE(walk.isReached(7, 1, 3));
    EXPECT_TRUE(walk.isReached(8, 1, 3)) << "the neighbour's own neighbours are reached";
    run(Vec3(111.5f, 30.0f, 60.5f));
    EXPECT_FALSE(walk.isReached(8, 1, 3));
}

TEST_F(SectionWalkTest, InDoubtEverythingIsReached) {
    fill(0);
    in.i0 = 2;
    in.i1 = 10;
    in.j0 = 0;
    in.j1 = 8;
    // Both ends of the range are included: columns 2 to 10 and 0 to 8, over all four layers.
    const int inRange = 9 * 9 * 4;
    EXPECT_FALSE(run(Vec3(-1.0f, 30.0f, 60.5f)));
    EXPECT_EQ(walk.reachedCount(), inRange) << "outside the grid's columns";
    EXPECT_FALSE(run(Vec3(100.5f, -0.5f, 60.5f)));
    EXPECT_EQ(walk.reachedCount(), inRange) << "below the grid";
    // 256 is the first z outside, since 16 columns of 16 cells end at 255. The next eye has a NaN
    // height, which fails every ordered comparison and must also end in doubt.
    EXPECT_FALSE(run(Vec3(100.5f, 30.0f, 256.0f)));
    EXPECT_FALSE(run(Vec3(100.5f, 0.0f / 0.0f, 60.5f)));
    in.eyeInOpaqueCell = true;
    EXPECT_FALSE(run(Vec3(100.5f, 30.0f, 60.5f)));
    EXPECT_EQ(walk.reachedCount(), inRange) << "in an opaque cell";
    EXPECT_FALSE(walk.isReached(11, 1, 3)) << "nothing outside the range";
    in.eyeInOpaqueCell = false;
    // The same walk object must forget the full marking of the run before and come back to the
    // start and its six neighbours.
    EXPECT_TRUE(run(Vec3(100.5f, 30.0f, 60.5f)));
    EXPECT_EQ(walk.reachedCount(), 7);
}

TEST_F(SectionWalkTest, FromAboveTheWorldEveryTopSectionIsReached) {
    fill(0);
    // The grid ends at y = 64. An eye above it is no case of doubt, unlike one below: the walk
    // enters through the top faces, and solid top sections keep it out of layer 2.
    EXPECT_TRUE(run(Vec3(100.5f, 66.5f, 60.5f)));
    EXPECT_EQ(reachedInLayer(3), 256) << "through the open space above";
    EXPECT_EQ(reachedInLayer(2), 0);
    EXPECT_TRUE(run(Vec3(100.5f, 300.0f, 60.5f)));
    EXPECT_EQ(reachedInLayer(3), 256);
}

TEST_F(SectionWalkTest, OnlyIntoTheFrustum) {
    scrW = 800;
    scrH = 480;
    fill(ALL_FACE_PAIRS);
    const Vec3 eye(128.5f, 30.0f, 128.5f);
    Camera camera(40.0f, eye, Vec3(0, 0, 1), Vec3(0, 1, 0));
    camera.getFrustum()->update();
    run(eye, camera.getFrustum());
    EXPECT_TRUE(walk.isReached(8, 1, 8));
    EXPECT_TRUE(walk.isReached(8, 1, 15));
    EXPECT_FALSE(walk.isReached(8, 1, 2)) << "behind the eye";
    // Everything reached lies in the frustum, save the starts.
    for (int i = 0; i < 16; ++i)
        for (int s = 0; s < 4; ++s)
            for (int j = 0; j < 16; ++j) {
                // The eye's section is reached without a frustum test, so it is left out. It is
                // the only start, because 128.5 and 30 are farther than 0.04 from any section
                // plane.
                if (!walk.isReached(i, s, j) || (i == 8 && s == 1 && j == 8)) continue;
                const BoundingBox box(float(i * 16), float(i * 16 + 16), float(s * 16), float(s * 16 + 16),
                                      float(j * 16), float(j * 16 + 16));
                EXPECT_TRUE(camera.getFrustum()->isBoxVisible(box)) << i << " " << s << " " << j;
            }
}

}  // namespace
