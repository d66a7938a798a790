// A loaded world stands the player up where the spawn file says: saved
// through the real file at every fraction of the eye's cell, on flat
// ground, stairs, a slope, under a roof and in a tunnel, the body is never
// inside a solid cell and a step in every open direction moves it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "World/Movement.h"
#include "World/MovementWorld.h"
#include "World/SpawnPlacement.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"
#include "support/TestSupport.h"

namespace {

using kw::BlockPos;
using kw::Vec3;

// Column (x, z) filled from y 0 up to and including top.
void column(kw::Terrain& t, int32_t x, int32_t z, int32_t top) {
    for (int32_t y = 0; y <= top; ++y) t.setBlock(x, y, z, 1);
}

struct Place {
    const char* name;
    // Builds the scene around the column (10, 10).
    void (*build)(kw::Terrain&);
    int32_t groundTop;  // the top block the player stood on in column (10, 10)
};

void flat(kw::Terrain& t) {
    for (int32_t x = 5; x <= 15; ++x)
        for (int32_t z = 5; z <= 15; ++z) column(t, x, z, 3);
}

// One step up per cell along +x, the player on the middle step.
void stairs(kw::Terrain& t) {
    for (int32_t x = 5; x <= 15; ++x)
        for (int32_t z = 5; z <= 15; ++z) column(t, x, z, 3 + (x - 10));
}

// Rising along both axes as a noise hill does: higher to -x and to -z.
void slope(kw::Terrain& t) {
    for (int32_t x = 5; x <= 15; ++x)
        for (int32_t z = 5; z <= 15; ++z) column(t, x, z, 3 + (10 - x) / 2 + (10 - z) / 2 + ((x + z) % 2));
}

// Flat ground and a roof two cells above it, one cell over the head.
void roof(kw::Terrain& t) {
    flat(t);
    for (int32_t x = 5; x <= 15; ++x)
        for (int32_t z = 5; z <= 15; ++z) t.setBlock(x, 6, z, 1);
}

// A passage one cell wide and two high along z through solid rock.
void tunnel(kw::Terrain& t) {
    for (int32_t x = 5; x <= 15; ++x)
        for (int32_t z = 5; z <= 15; ++z) column(t, x, z, 8);
    for (int32_t z = 5; z <= 15; ++z) {
        t.setBlock(10, 4, z, 0);
        t.setBlock(10, 5, z, 0);
    }
}

const Place PLACES[] = {
    {"flat", flat, 3}, {"stairs", stairs, 3}, {"slope", slope, 3}, {"roof", roof, 3}, {"tunnel", tunnel, 3},
};

const Vec3 DIRECTIONS[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

class SpawnPlacementTest : public kwtest::ScratchDirTest {};

TEST_F(SpawnPlacementTest, TheBodyStandsFreeInTheSavedCellAndCanWalk) {
    const float fractions[] = {0.0f, 0.01f, 0.25f, 0.5f, 0.75f, 0.99f};
    for (const Place& place : PLACES) {
        kw::Terrain terrain(kw::TERRAIN_EMPTY, 0);
        place.build(terrain);
        ASSERT_NE(terrain.getBlock(10, place.groundTop, 10), 0) << place.name;
        ASSERT_EQ(terrain.getBlock(10, place.groundTop + 1, 10), 0) << place.name;
        kw::MovementWorld world(&terrain, nullptr);
        for (float fy : fractions) {
            for (float fxz : fractions) {
                SCOPED_TRACE(std::string(place.name) + " fraction y " + std::to_string(fy) + " x/z " +
                             std::to_string(fxz));
                // Where the eye of a player standing there was.
                const Vec3 stood(10.0f + fxz, static_cast<float>(place.groundTop + 2) + fy, 10.0f + fxz);
                ASSERT_TRUE(kw::saveSpawnPos("World1.dump", stood));
                BlockPos saved{-1, -1, -1};
                ASSERT_TRUE(kw::loadSpawnPos("World1.dump", saved));
                const Vec3 eye = kw::standingEye(terrain, saved);

                // The same cell's centre, half a cell up: the height a landing leaves.
                EXPECT_EQ(eye.x, 10.5f);
                EXPECT_EQ(eye.z, 10.5f);
                EXPECT_EQ(eye.y, static_cast<float>(place.groundTop) + 2.5f);
                EXPECT_TRUE(terrain.isFree(eye)) << "head";
                EXPECT_TRUE(terrain.isFree(eye.x, eye.y - 1.0f, eye.z)) << "feet";

                for (const Vec3& d : DIRECTIONS) {
                    SCOPED_TRACE(std::to_string(d.x) + "," + std::to_string(d.z));
                    kw::PlayerBody body;
                    body.position = eye;
                    kw::Movement movement(&body, &world);
                    movement.update(12, false);
                    EXPECT_FALSE(movement.isFalling()) << "it stands on the ground";
                    movement.walk(+1, 180.0f, false, d);
                    EXPECT_GT((body.position - eye).length(), 0.04f) << "a step moves it";
                    EXPECT_TRUE(terrain.isFree(body.position));
                    EXPECT_TRUE(terrain.isFree(body.position.x, body.position.y - 1.0f, body.position.z));
                }
            }
        }
    }
}

// A saved cell in the ground, or one whose cell below is the ground (the
// eye kept a cell too low), is left upward until the body fits; above the
// grid the eye stays at the highest height movement allows.
TEST_F(SpawnPlacementTest, ASavedCellInsideTheGroundIsLeftUpward) {
    kw::Terrain terrain(kw::TERRAIN_EMPTY, 0);
    flat(terrain);
    struct Case {
        BlockPos saved;
        float eyeY;
    };
    const Case cases[] = {
        {{10, 5, 10}, 5.5f},   {{10, 4, 10}, 5.5f},   {{10, 0, 10}, 5.5f},
        {{10, 30, 10}, 30.5f}, {{10, 69, 10}, 68.5f}, {{20, 0, 20}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.y);
        const Vec3 eye = kw::standingEye(terrain, c.saved);
        EXPECT_EQ(eye.y, c.eyeY);
        EXPECT_EQ(eye.x, static_cast<float>(c.saved.x) + 0.5f);
    }
    // A column solid to the top: the eye ends above the grid.
    for (int32_t y = 0; y < kw::TERRAIN_SIZE_Y; ++y) terrain.setBlock(30, y, 30, 1);
    EXPECT_EQ(kw::standingEye(terrain, BlockPos{30, 10, 30}).y, 65.5f);
}

}  // namespace
