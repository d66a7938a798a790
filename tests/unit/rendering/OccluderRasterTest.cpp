// The occluder raster: what a wall hides and what it must not.
#include <gtest/gtest.h>

#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"
#include "Rendering/OccluderRaster.h"

using namespace kw;

namespace {

class OccluderRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        scrW = 800;
        scrH = 480;
        camera = std::make_unique<Camera>(40.0f, Vec3(100.5f, 30.5f, 100.5f), Vec3(0, 0, 1), Vec3(0, 1, 0));
        raster.begin(camera->view, camera->projection);
    }
    std::unique_ptr<Camera> camera;
    OccluderRaster raster;
};

TEST_F(OccluderRasterTest, NothingHidesWithoutOccluders) {
    EXPECT_EQ(raster.coveredPixels(), 0);
    EXPECT_FALSE(raster.isHidden(BoundingBox(96, 104, 28, 32, 140, 144)));
}

TEST_F(OccluderRasterTest, AWallHidesWhatLiesWhollyBehindIt) {
    // 21 wide, up to y 35, 4 thick, its front 9.5 ahead of the eye: it hides
    // the cells 39.5 ahead out to 41 on either side and up to 49.
    raster.addOccluder(Vec3(90, 10, 110), Vec3(111, 35, 114));
    EXPECT_GT(raster.coveredPixels(), 0);
    EXPECT_TRUE(raster.isHidden(BoundingBox(96, 104, 28, 32, 140, 144)));
    EXPECT_TRUE(raster.isHidden(BoundingBox(70, 130, 20, 45, 140, 144)));
    // Peeking over the wall's top, or past its side.
    EXPECT_FALSE(raster.isHidden(BoundingBox(96, 104, 28, 52, 140, 144)));
    EXPECT_FALSE(raster.isHidden(BoundingBox(96, 145, 28, 32, 140, 144)));
    // In front of the wall, and inside it less than the margin behind its front.
    EXPECT_FALSE(raster.isHidden(BoundingBox(98, 102, 29, 31, 105, 106)));
    EXPECT_FALSE(raster.isHidden(BoundingBox(98, 102, 29, 31, 110.3f, 111)));
    // Farther in is behind its front by more than the margin.
    EXPECT_TRUE(raster.isHidden(BoundingBox(98, 102, 29, 31, 112, 113)));
    // Reaching behind the eye: never.
    EXPECT_FALSE(raster.isHidden(BoundingBox(98, 102, 29, 31, 90, 100.55f)));
}

TEST_F(OccluderRasterTest, TwoWallsSideBySideCoverOnlyWhatEachCoversWhole) {
    // Two halves of a wall: a tile on their seam is covered by neither.
    raster.addOccluder(Vec3(70, 10, 110), Vec3(100.5f, 50, 114));
    raster.addOccluder(Vec3(100.5f, 10, 110), Vec3(130, 50, 114));
    EXPECT_FALSE(raster.isHidden(BoundingBox(96, 104, 28, 32, 140, 144)));
    EXPECT_TRUE(raster.isHidden(BoundingBox(86, 92, 28, 32, 140, 144)));
}

// Each pixel takes the nearest box that covers it whole, so walls at
// different depths cover a box behind them together; a gap between them
// does not.
TEST_F(OccluderRasterTest, WallsThatOverlapOnTheScreenHideWhatLiesBehindBoth) {
    struct Case {
        const char* name;
        float farWallTo;  // the farther wall's +x end; the nearer one starts at x 100
        bool hidden;
    };
    const Case cases[] = {
        {"the farther wall reaches a cell past the nearer one's edge", 101.0f, true},
        {"a gap of a cell between them", 99.0f, false},
        {"a gap of two cells", 98.0f, false},
    };
    for (const Case& c : cases) {
        raster.begin(camera->view, camera->projection);
        raster.addOccluder(Vec3(100, 10, 110), Vec3(130, 50, 114));
        raster.addOccluder(Vec3(72, 10, 116), Vec3(c.farWallTo, 50, 120));
        // Straight ahead, behind both walls' edges.
        EXPECT_EQ(raster.isHidden(BoundingBox(96, 104, 28, 32, 140, 144)), c.hidden) << c.name;
        // Well inside either wall, hidden whatever the other does.
        EXPECT_TRUE(raster.isHidden(BoundingBox(110, 114, 28, 32, 140, 144))) << c.name;
        EXPECT_TRUE(raster.isHidden(BoundingBox(84, 90, 28, 32, 140, 144))) << c.name;
        // Between the two walls' depths, in front of the farther one.
        EXPECT_FALSE(raster.isHidden(BoundingBox(84, 90, 28, 32, 114.5f, 115.5f))) << c.name;
    }
}

TEST_F(OccluderRasterTest, BoxesBeyondASideOfTheViewHaveNoPixel) {
    // Wholly left of the view, reaching behind the eye.
    EXPECT_TRUE(raster.isHidden(BoundingBox(200, 210, 28, 32, 90, 120)));
    // Wholly behind the eye.
    EXPECT_TRUE(raster.isHidden(BoundingBox(96, 104, 28, 32, 80, 95)));
    // Below the view, reaching behind the eye.
    EXPECT_TRUE(raster.isHidden(BoundingBox(96, 104, -60, -50, 90, 110)));
    // Straddling the eye's plane in front of it, in the view: seen.
    EXPECT_FALSE(raster.isHidden(BoundingBox(98, 103, 28, 32, 95, 110)));
    // Across the view's left side, nothing in front: seen.
    EXPECT_FALSE(raster.isHidden(BoundingBox(120, 200, 28, 32, 110, 150)));
}

TEST_F(OccluderRasterTest, OnlyBoxesThatCanCoverSomethingNewMayGain) {
    const Vec3 behindLo(96, 20, 140), behindHi(104, 30, 150);
    EXPECT_TRUE(raster.mayGain(behindLo, behindHi));
    raster.addOccluder(Vec3(90, 10, 110), Vec3(111, 35, 114));
    EXPECT_FALSE(raster.mayGain(behindLo, behindHi));
    // Above the wall's top, in front of it, or reaching past the eye's plane.
    EXPECT_TRUE(raster.mayGain(Vec3(96, 20, 140), Vec3(104, 60, 150)));
    EXPECT_TRUE(raster.mayGain(Vec3(96, 20, 105), Vec3(104, 30, 108)));
    EXPECT_TRUE(raster.mayGain(Vec3(96, 20, 95), Vec3(104, 30, 150)));
}

TEST_F(OccluderRasterTest, OccludersReachingPastTheEyesPlaneCountForNothing) {
    raster.addOccluder(Vec3(70, 10, 100), Vec3(130, 50, 114));
    EXPECT_EQ(raster.coveredPixels(), 0);
}

TEST_F(OccluderRasterTest, ABoxOffTheScreenHasNoPixel) {
    EXPECT_TRUE(raster.isHidden(BoundingBox(300, 310, 28, 32, 140, 144)));
    EXPECT_TRUE(raster.isHidden(BoundingBox(96, 104, 500, 510, 140, 144)));
}

}  // namespace
