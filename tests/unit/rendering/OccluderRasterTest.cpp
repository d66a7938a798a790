// The occluder tiles: what a wall hides and what it must not.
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
    EXPECT_EQ(raster.coveredTiles(), 0);
    EXPECT_FALSE(raster.isHidden(BoundingBox(96, 104, 28, 32, 140, 144)));
}

TEST_F(OccluderRasterTest, AWallHidesWhatLiesWhollyBehindIt) {
    // 21 wide, up to y 35, 4 thick, its front 9.5 ahead of the eye: it hides
    // the cells 39.5 ahead out to 41 on either side and up to 49.
    raster.addOccluder(Vec3(90, 10, 110), Vec3(111, 35, 114));
    EXPECT_GT(raster.coveredTiles(), 0);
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

TEST_F(OccluderRasterTest, OccludersReachingPastTheEyesPlaneCountForNothing) {
    raster.addOccluder(Vec3(70, 10, 100), Vec3(130, 50, 114));
    EXPECT_EQ(raster.coveredTiles(), 0);
}

TEST_F(OccluderRasterTest, ABoxOffTheScreenHasNoPixel) {
    EXPECT_TRUE(raster.isHidden(BoundingBox(300, 310, 28, 32, 140, 144)));
    EXPECT_TRUE(raster.isHidden(BoundingBox(96, 104, 500, 510, 140, 144)));
}

}  // namespace
