// Sections hidden behind terrain are left out of the chunk pass (the
// visibility walk, Rendering/SectionWalk.h, and the occluder raster), and
// chunks wholly nearer than the fog's start are drawn without fog: the
// frame must not change by a single pixel, only the work. Each view is
// drawn with both savings and without them and read back, at the
// benchmark's viewpoints, at 50 random viewpoints over a noise world (in a
// dug tunnel, at the world's edge, above it, inside a glass box) and in a
// world with a one-cell hole dug into a closed cave; and a dig that opens a
// cave shows it in the very next frame.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Framework/GLState.h"
#include "Framework/Texture.h"
#include "Rendering/ChunkMeshRenderer.h"
#include "Rendering/LandscapeRenderer.h"
#include "World/Terrain.h"
#include "window/ChunkViewFixture.h"
#include "window/WindowEnv.h"

using namespace kw;

namespace {

constexpr uint8_t STONE = 3;
constexpr uint8_t GRASS = 1;

using kwtest::View;

class OcclusionRenderTest : public kwtest::ChunkViewFixture {
protected:
    static int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 4) n += std::memcmp(&a[i], &b[i], 3) != 0;
        return n;
    }

    // The view drawn with the walk and the near chunks' fog skipped, and
    // without either: no pixel may differ.
    // Returns the vertices sent with the walk; adds both counts to the totals.
    int64_t compare(const View& v, int32_t vd = 4) {
        look(v.eye, v.forward, vd);
        chunks->setOcclusion(true);
        chunks->setNearFogSkip(true);
        drawFrame();
        const std::vector<uint8_t> walked = readFrame();
        const ChunkDrawCounts on = chunks->getChunkPassCounts();
        chunks->setOcclusion(false);
        chunks->setNearFogSkip(false);
        drawFrame();
        const std::vector<uint8_t> all = readFrame();
        const ChunkDrawCounts off = chunks->getChunkPassCounts();
        EXPECT_EQ(differing(walked, all), 0) << v.name;
        if (std::getenv("KW_OCCLUSION_DEBUG"))
            std::printf(
                "%s: sections %d of %d, reached %d, occluded %d, layers occluded %d, walk %.3f ms, occluders %.3f ms\n",
                v.name.c_str(), on.sectionsDrawn, off.sectionsDrawn, on.sectionsReached, on.sectionsOccluded,
                on.layersOccluded, on.walkMs, on.occluderMs);
        EXPECT_LE(on.vertices, off.vertices) << v.name;
        if (differing(walked, all) != 0) {
            const std::string base =
                std::string(KW_ARTIFACT_DIR) + "/occlusion-differs" + (useVertexArrays ? "-vertex-arrays" : "");
            kwtest::saveScreenshot(base + ".png");
        }
        verticesOn += on.vertices;
        verticesOff += off.vertices;
        lastOn = on;
        ++views;
        return on.vertices;
    }

    int64_t verticesOn = 0, verticesOff = 0;
    ChunkDrawCounts lastOn;  // the last view's, with the walk
    int views = 0;
};

// The three scenes of kwframes: standing (dusk stands there too), and the
// flight's start and end above the hills.
TEST_F(OcclusionRenderTest, BenchmarkViewpointsKeepEveryPixel) {
    terrain = std::make_unique<Terrain>(TERRAIN_NOISE, 1);
    const View standing{"standing", Vec3(128.5f, float(surface(128, 128) + 5), 128.5f), Vec3(0, 0, 1)};
    const int64_t standingOn = compare(standing);
    const int64_t standingOff = verticesOff;
    EXPECT_GT(lastOn.sectionsOccluded + lastOn.layersOccluded, 0);
    // Above the world only the walk runs: the occluders would hide little there.
    for (const float z : {40.5f, 115.6f}) {
        compare({"flight at z " + std::to_string(z), Vec3(128.5f, 66.5f, z), Vec3(0, 0, 1)});
        EXPECT_EQ(lastOn.sectionsOccluded + lastOn.layersOccluded, 0);
        EXPECT_GT(lastOn.sectionsReached, 0);
    }
    EXPECT_LT(standingOn, standingOff);
    std::printf("standing: %lld of %lld vertices; all three: %lld of %lld\n", static_cast<long long>(standingOn),
                static_cast<long long>(standingOff), static_cast<long long>(verticesOn),
                static_cast<long long>(verticesOff));
}

TEST_F(OcclusionRenderTest, RandomViewpointsKeepEveryPixel) {
    terrain = std::make_unique<Terrain>(TERRAIN_NOISE, 1);
    // A tunnel two cells high at y 6..7, along x from 100 to 160 at z 100,
    // then along z from 100 to 150: closed at both ends.
    for (int32_t x = 100; x <= 160; ++x)
        for (int32_t y = 6; y <= 7; ++y) terrain->setBlock(x, y, 100, BLOCK_AIR);
    for (int32_t z = 100; z <= 150; ++z)
        for (int32_t y = 6; y <= 7; ++y) terrain->setBlock(160, y, z, BLOCK_AIR);
    // A glass box, 5 x 4 x 5 outside, standing on the ground at (60, 60).
    const int32_t gy = surface(60, 60) + 1;
    for (int32_t x = 58; x <= 62; ++x)
        for (int32_t y = gy; y < gy + 4; ++y)
            for (int32_t z = 58; z <= 62; ++z) {
                const bool shell = x == 58 || x == 62 || y == gy || y == gy + 3 || z == 58 || z == 62;
                terrain->setBlock(x, y, z, shell ? BLOCK_ENTITY : BLOCK_AIR);
                if (shell) terrain->addEntity(Entity(x, y, z, ENTITY_GLASS, FACE_TOP));
            }

    std::mt19937 random(20);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto direction = [&](float minPitch, float maxPitch) {
        const float yaw = uniform(0.0f, 6.2831853f), pitch = uniform(minPitch, maxPitch);
        return Vec3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw));
    };
    std::vector<View> viewsToTry;
    // Over the land, 1 to 12 cells above the ground.
    for (int k = 0; k < 16; ++k) {
        const int32_t x = int32_t(uniform(4.0f, 252.0f)), z = int32_t(uniform(4.0f, 252.0f));
        const Vec3 eye(float(x) + uniform(0.05f, 0.95f), float(surface(x, z)) + uniform(1.7f, 13.0f),
                       float(z) + uniform(0.05f, 0.95f));
        viewsToTry.push_back({"land " + std::to_string(k), eye, direction(-1.2f, 0.5f)});
    }
    // Underground, in the tunnel, looking along it and anywhere.
    for (int k = 0; k < 12; ++k) {
        const bool alongX = k % 2 == 0;
        const Vec3 eye = alongX ? Vec3(uniform(100.2f, 160.8f), uniform(6.2f, 7.8f), uniform(100.2f, 100.8f))
                                : Vec3(uniform(160.2f, 160.8f), uniform(6.2f, 7.8f), uniform(100.2f, 150.8f));
        Vec3 forward = k < 8 ? (alongX ? Vec3(k % 4 == 0 ? 1.0f : -1.0f, 0, 0) : Vec3(0, 0, k % 4 == 1 ? 1.0f : -1.0f))
                             : direction(-1.4f, 1.4f);
        forward += Vec3(uniform(-0.2f, 0.2f), uniform(-0.2f, 0.2f), uniform(-0.2f, 0.2f));
        viewsToTry.push_back({"tunnel " + std::to_string(k), eye, forward});
    }
    // At the world's edge: on it, looking in, out and along it.
    for (int k = 0; k < 8; ++k) {
        const float along = uniform(5.0f, 250.0f);
        const float edge = k % 2 == 0 ? uniform(0.02f, 0.9f) : uniform(255.1f, 255.98f);
        const bool onX = k % 4 < 2;
        const int32_t cx = int32_t(onX ? edge : along), cz = int32_t(onX ? along : edge);
        const Vec3 eye(onX ? edge : along, float(surface(cx, cz)) + uniform(1.7f, 8.0f), onX ? along : edge);
        viewsToTry.push_back({"edge " + std::to_string(k), eye, direction(-0.8f, 0.3f)});
    }
    // Above the world, down to the grid's top and up to the eye's ceiling.
    for (int k = 0; k < 8; ++k) {
        const Vec3 eye(uniform(20.0f, 236.0f), uniform(63.5f, float(EYE_MAX_Y)), uniform(20.0f, 236.0f));
        viewsToTry.push_back({"above " + std::to_string(k), eye, direction(-1.5f, 0.1f)});
    }
    // Inside the glass box.
    for (int k = 0; k < 6; ++k) {
        const Vec3 eye(uniform(59.1f, 61.9f), float(gy) + uniform(1.1f, 2.9f), uniform(59.1f, 61.9f));
        viewsToTry.push_back({"glass box " + std::to_string(k), eye, direction(-1.2f, 0.8f)});
    }
    ASSERT_EQ(viewsToTry.size(), 50u);
    int64_t tunnelOn = 0, tunnelOff = 0;
    for (const View& v : viewsToTry) {
        const int64_t before = verticesOff;
        const int64_t on = compare(v, 3);
        if (v.name.rfind("tunnel", 0) == 0) {
            tunnelOn += on;
            tunnelOff += verticesOff - before;
        }
    }
    EXPECT_LT(verticesOn, verticesOff);
    // Underground, the walk sees little beyond the tunnel's own sections.
    EXPECT_LT(tunnelOn * 2, tunnelOff);
    std::printf("50 views: %lld of %lld vertices; in the tunnel %lld of %lld\n", static_cast<long long>(verticesOn),
                static_cast<long long>(verticesOff), static_cast<long long>(tunnelOn),
                static_cast<long long>(tunnelOff));
}

// Only linear fog leaves what lies nearer than its start untouched; under
// any other fog mode no chunk is drawn without it. (The benchmark's
// viewpoints above check the linear case against frames with fog on for
// every chunk.)
TEST_F(OcclusionRenderTest, NearFogSkipLeavesOtherFogModesAlone) {
    terrain = std::make_unique<Terrain>(TERRAIN_NOISE, 1);
    // View distance 4: linear fog would start 90 cells out, past most chunks in view.
    look(Vec3(128.5f, float(surface(128, 128) + 5), 128.5f), Vec3(0.3f, -0.2f, 1), 4);
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 0.03f);
    chunks->setNearFogSkip(true);
    drawFrame();
    const std::vector<uint8_t> skipping = readFrame();
    chunks->setNearFogSkip(false);
    drawFrame();
    const std::vector<uint8_t> fogged = readFrame();
    glDisable(GL_FOG);
    drawFrame();
    const std::vector<uint8_t> clear = readFrame();
    glFogi(GL_FOG_MODE, GL_LINEAR);
    EXPECT_EQ(differing(skipping, fogged), 0);
    // The fog does show on the near chunks: without it the frame differs.
    EXPECT_GT(differing(fogged, clear), scrW * scrH / 4);
}

// Stone up to y 29 with a closed cave (y 4..11) and a one-cell shaft from
// the ground down into it; views into the shaft from above, from the side
// and from inside the cave.
TEST_F(OcclusionRenderTest, AOneCellHoleIntoAClosedCaveKeepsEveryPixel) {
    terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 1);
    for (int32_t x = 0; x < TERRAIN_SIZE_X; ++x)
        for (int32_t z = 0; z < TERRAIN_SIZE_Z; ++z)
            for (int32_t y = 0; y < 30; ++y) terrain->setBlock(x, y, z, y == 29 ? GRASS : STONE);
    for (int32_t x = 120; x < 152; ++x)
        for (int32_t z = 140; z < 172; ++z)
            for (int32_t y = 4; y < 12; ++y) terrain->setBlock(x, y, z, BLOCK_AIR);
    for (int32_t y = 12; y < 30; ++y) terrain->setBlock(136, y, 156, BLOCK_AIR);
    const View shaftViews[] = {
        {"straight down the shaft", Vec3(136.5f, 45.0f, 156.5f), Vec3(0, -1, 0)},
        {"down the shaft from low", Vec3(136.5f, 33.0f, 156.5f), Vec3(0.01f, -1, 0.02f)},
        {"slanting into the shaft", Vec3(136.3f, 40.0f, 150.0f), Vec3(0.02f, -1.0f, 0.45f)},
        {"over the ground", Vec3(120.5f, 32.0f, 130.5f), Vec3(0.3f, -0.4f, 1)},
        {"in the cave, up the shaft", Vec3(136.5f, 6.0f, 156.5f), Vec3(0.02f, 1, 0.01f)},
        {"in the cave, along it", Vec3(123.5f, 7.0f, 143.5f), Vec3(1, -0.1f, 0.8f)},
        {"in the shaft", Vec3(136.5f, 20.0f, 156.5f), Vec3(0, -1, 0.001f)},
    };
    for (const View& v : shaftViews) {
        const int64_t before = verticesOff;
        const int64_t on = compare(v, 3);
        std::printf("%s: %lld of %lld vertices\n", v.name.c_str(), static_cast<long long>(on),
                    static_cast<long long>(verticesOff - before));
        // Away from the shaft the cave's walls are skipped.
        if (v.name == "over the ground") {
            EXPECT_LT(on, verticesOff - before);
        }
    }
}

// A closed cave below the ground, in the section under the one the eye
// looks down into; digging the one cell of its roof opens the way, and the
// very next frame shows the cave's floor through the hole.
TEST_F(OcclusionRenderTest, ADigThatOpensACaveShowsItInTheNextFrame) {
    terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 1);
    for (int32_t x = 96; x < 176; ++x)
        for (int32_t z = 112; z < 192; ++z)
            for (int32_t y = 0; y < 20; ++y) terrain->setBlock(x, y, z, y == 19 ? GRASS : STONE);
    // The cave: y 3..18 under the ground's top cell, floor of explosive blocks at y 2.
    for (int32_t x = 132; x < 141; ++x)
        for (int32_t z = 148; z < 157; ++z) {
            terrain->setBlock(x, 2, z, BLOCK_TNT);
            for (int32_t y = 3; y < 19; ++y) terrain->setBlock(x, y, z, BLOCK_AIR);
        }
    // The eye in section layer 2, straight above the roof's middle cell.
    look(Vec3(136.5f, 40.0f, 152.5f), Vec3(0, -1, 0), 2);
    const int cx = scrW / 2, cy = scrH / 2;
    drawFrame();
    EXPECT_FALSE(chunks->getWalk().isReached(8, 0, 9)) << "the cave's lower section is closed off";
    const kwtest::Rgba roof = kwtest::readPixel(cx, cy);

    terrain->changeBlock(136, 19, 152, BLOCK_AIR);
    drawFrame();
    EXPECT_TRUE(chunks->getWalk().isReached(8, 0, 9)) << "the dig opened the way";
    const std::vector<uint8_t> walked = readFrame();
    const kwtest::Rgba floor = kwtest::readPixel(cx, cy);
    EXPECT_NE(floor, roof) << kwtest::describe(floor);
    kwtest::saveScreenshot(std::string(KW_ARTIFACT_DIR) + "/occlusion-dig" + (useVertexArrays ? "-vertex-arrays" : "") +
                           ".png");
    chunks->setOcclusion(false);
    chunks->setNearFogSkip(false);
    drawFrame();
    EXPECT_EQ(differing(walked, readFrame()), 0);
    // The floor is what is seen without the walk as well: not the sky, not the roof.
    EXPECT_EQ(kwtest::readPixel(cx, cy), floor);
}

}  // namespace
