#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Framework/Camera.h"
#include "Rendering/Picking.h"
#include "World/Terrain.h"

using namespace kw;

namespace {

TEST(FaceOfHitTest, XFirstThenYThenZ) {
    struct Case {
        Vec3 hit;
        int32_t face;
    };
    const Case cases[] = {
        {{12.99f, 30.4f, 7.5f}, 3}, {{12.05f, 30.99f, 7.5f}, 2},  // near the top edge too, but x wins
        {{12.5f, 30.99f, 7.5f}, 5}, {{12.5f, 30.05f, 7.5f}, 4},  {{12.5f, 30.5f, 7.02f}, 1},
        {{12.5f, 30.5f, 7.95f}, 0}, {{12.5f, 30.5f, 7.5f}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(faceOfHit(c.hit), c.face) << c.hit.x << " " << c.hit.y << " " << c.hit.z;
    EXPECT_EQ(BlockPos(Vec3(12.99f, 30.4f, 7.5f)), BlockPos(12, 30, 7));
}

Camera cameraThrough(const Vec3& point, const Vec3& dir, float back) {
    const Vec3 d = dir.normalized();
    return Camera(40.0f, point - d * back, d, Vec3(0, 1, 0));
}

TEST(PickBlockTest, HitsNearestVisibleFace) {
    auto terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
    terrain->setBlock(12, 30, 7, 3);
    terrain->setBlock(12, 30, 9, 3);
    Camera cam = cameraThrough(Vec3(12.5f, 30.5f, 7.0f), Vec3(0, 0, 1), 4.0f);
    const std::vector<BlockPos> candidates = {{12, 30, 9}, {12, 30, 7}};
    PickResult r = pickBlock(*terrain, cam, candidates, 400, 240);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.block, BlockPos(12, 30, 7));
    EXPECT_EQ(r.face, 1);
    EXPECT_NEAR(r.hitPoint.z, 7.0f, 1e-3f);
    // No candidates: nothing.
    EXPECT_FALSE(pickBlock(*terrain, cam, {}, 400, 240).hit);
}

TEST(PickBlockTest, CandidateFarFromTheRaysLineIsNotTested) {
    auto terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
    terrain->setBlock(13, 31, 7, 3);
    const Vec3 dir(1, 0, -1);
    // The line grazes the block's corner region: the centre lies 0.8 from it.
    Camera grazing = cameraThrough(Vec3(13.01f, 31.9f, 7.01f), dir, 3.0f);
    EXPECT_FALSE(pickBlock(*terrain, grazing, {{13, 31, 7}}, 400, 240).hit);
    // The same block seen through its middle is hit.
    Camera central = cameraThrough(Vec3(13.5f, 31.5f, 7.5f), dir, 3.0f);
    PickResult r = pickBlock(*terrain, central, {{13, 31, 7}}, 400, 240);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.block, BlockPos(13, 31, 7));
}

TEST(PickBlockTest, HiddenFacesAreNotPicked) {
    auto terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
    // Two blocks side by side along z; looking from +z the near block's +z face is visible,
    // the shared faces are not.
    terrain->setBlock(5, 10, 5, 3);
    terrain->setBlock(5, 10, 6, 3);
    Camera cam = cameraThrough(Vec3(5.5f, 10.5f, 7.0f), Vec3(0, 0, -1), 3.0f);
    PickResult r = pickBlock(*terrain, cam, {{5, 10, 5}, {5, 10, 6}}, 400, 240);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.block, BlockPos(5, 10, 6));
    EXPECT_EQ(r.face, 0);
}

}  // namespace
