// Sections join neighbouring faces that look alike into larger quads
// (Rendering/Meshes/FaceMerge.h), textured from the cell texture that
// repeats each cell: the picture must stay what one quad per face draws.
// Each view is drawn both ways and read back.
//
// What may differ, by a colour one of the pixel's neighbours has in the
// other frame: a pixel centre on a texel's edge (a joined quad's texels sit
// up to a 256th of a texel from where single faces put them, both keeping
// their coordinates a hair inside their ends) and one on a quad's edge
// (a joined quad reaches a hair past its cells). And by one or two steps of
// a colour channel: the rasterizer rounds the light and fog interpolated
// over a larger triangle differently. What must not: a wrong cell, light
// or texture orientation, and above all a gap along a joined quad's edge
// where the corners of the quads beside it are rounded onto the
// rasterizer's grid, showing what lies behind (the sky).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

using kwtest::View;

class JoinedFacesRenderTest : public kwtest::ChunkViewFixture {
protected:
    // A map whose every cell is one colour of its own (quarters = false): a
    // texel a hair to the side is the same colour, so any pixel that
    // differs comes from the quads themselves (their edges, a gap, a wrong
    // cell or light). With quarters, each quarter of a cell has a colour of
    // its own: a texture turned or mirrored, or repeated the wrong number
    // of times, shows.
    static void selectPlainMap(bool quarters) {
        constexpr int SIDE = 256, CELL = SIDE / TEXMAP_CELLS;
        std::vector<uint8_t> pixels(size_t(SIDE) * SIDE * 4);
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                const int cell = (y / CELL) * TEXMAP_CELLS + x / CELL;
                const int quarter = quarters ? (y % CELL) / (CELL / 2) * 2 + (x % CELL) / (CELL / 2) : 0;
                const int k = cell * 4 + quarter;
                uint8_t* p = &pixels[(size_t(y) * SIDE + x) * 4];
                p[0] = uint8_t(40 + (k * 37) % 211);
                p[1] = uint8_t(40 + (k * 91) % 199);
                p[2] = uint8_t(40 + (k * 53) % 193);
                p[3] = 255;
            }
        texmap = std::make_unique<Texture>(pixels.data(), SIDE, SIDE, true);
        cellTexmap = std::make_unique<CellTexture>(pixels.data(), SIDE, SIDE);
        texmap->bind();
    }

    std::vector<uint8_t> frame(float daylight) {
        drawFrame(daylight);
        return readFrame();
    }

    struct Difference {
        int pixels = 0;       // differing by more than rounding
        int unexplained = 0;  // of those, a colour no neighbour has in the other frame
        int holes = 0;        // the clear colour in the joined frame, something else in the other
    };
    // Channels within two steps of each other: the same colour to the eye.
    static bool alike(const uint8_t* a, const uint8_t* b) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a[c]) - int(b[c])) > 2) return false;
        return true;
    }
    static Difference compareFrames(const std::vector<uint8_t>& joined, const std::vector<uint8_t>& single,
                                    const uint8_t clear[3]) {
        Difference d;
        auto at = [](const std::vector<uint8_t>& f, int x, int y) { return &f[(size_t(y) * scrW + x) * 4]; };
        auto near = [&](const std::vector<uint8_t>& f, const std::vector<uint8_t>& g, int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= scrW || ny >= scrH) continue;
                    if (alike(at(f, x, y), at(g, nx, ny))) return true;
                }
            return false;
        };
        for (int y = 0; y < scrH; ++y)
            for (int x = 0; x < scrW; ++x) {
                if (alike(at(joined, x, y), at(single, x, y))) continue;
                ++d.pixels;
                if (!near(joined, single, x, y) || !near(single, joined, x, y)) ++d.unexplained;
                if (std::memcmp(at(joined, x, y), clear, 3) == 0) ++d.holes;
            }
        return d;
    }

    // The view joined and one quad per face; adds the vertices of both to the totals.
    Difference compare(const View& v, int32_t vd, float daylight = 1.0f) {
        look(v.eye, v.forward, vd);
        chunks->setJoinFaces(true);
        if (daylight != 1.0f) {
            // Dusk comes chunk by chunk, a step at a time: let every chunk take it first.
            frame(daylight);
            for (uint32_t now = 50000; chunks->relightQueueLength() > 0;) {
                setManualClock(now += 1000);
                chunks->relightStep(false);
            }
        }
        const std::vector<uint8_t> joined = frame(daylight);
        const int64_t joinedVertices = chunks->getChunkPassCounts().vertices;
        chunks->setJoinFaces(false);
        const std::vector<uint8_t> single = frame(daylight);
        const int64_t singleVertices = chunks->getChunkPassCounts().vertices;
        glClear(GL_COLOR_BUFFER_BIT);
        uint8_t clear[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        const Difference d = compareFrames(joined, single, clear);
        verticesJoined += joinedVertices;
        verticesSingle += singleVertices;
        std::printf("%s: %d pixels differ, %d unexplained, %d holes; vertices %lld of %lld\n", v.name.c_str(), d.pixels,
                    d.unexplained, d.holes, static_cast<long long>(joinedVertices),
                    static_cast<long long>(singleVertices));
        if (d.unexplained > 0 || d.holes > 0) {
            // The joined frame dimmed, with what differs in red.
            std::vector<uint8_t> diff(joined.size(), 255);
            for (size_t i = 0; i < joined.size(); i += 4) {
                const bool same = alike(&joined[i], &single[i]);
                for (int c = 0; c < 3; ++c) diff[i + c] = same ? uint8_t(joined[i + c] / 3) : (c == 0 ? 255 : 0);
            }
            glDrawPixels(scrW, scrH, GL_RGBA, GL_UNSIGNED_BYTE, diff.data());
            std::string name = v.name;
            std::replace(name.begin(), name.end(), ' ', '-');
            kwtest::saveScreenshot(std::string(KW_ARTIFACT_DIR) + "/joined-faces-differ-" + name +
                                   (useVertexArrays ? "-vertex-arrays" : "") + ".png");
        }
        return d;
    }

    int64_t verticesJoined = 0, verticesSingle = 0;
};

// With every cell one colour, any difference comes from the quads
// themselves: over the noise world, from the benchmark's viewpoints and
// from random ones, no gap and at most a few pixels at the edges of
// geometry thinner than a pixel, far off.
TEST_F(JoinedFacesRenderTest, NoiseWorldViewsLookTheSame) {
    selectPlainMap(false);
    terrain = std::make_unique<Terrain>(TERRAIN_NOISE, 1);
    std::vector<View> views = {
        {"standing", Vec3(128.5f, float(surface(128, 128) + 5), 128.5f), Vec3(0, 0, 1)},
        {"flight start", Vec3(128.5f, 66.5f, 40.5f), Vec3(0, 0, 1)},
        {"down on the hills", Vec3(100.5f, 60.0f, 90.5f), Vec3(0.3f, -1.0f, 0.2f)},
    };
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int k = 0; k < 12; ++k) {
        const int32_t x = int32_t(uniform(4.0f, 252.0f)), z = int32_t(uniform(4.0f, 252.0f));
        const float yaw = uniform(0.0f, 6.2831853f), pitch = uniform(-1.2f, 0.4f);
        views.push_back({"land " + std::to_string(k),
                         Vec3(float(x) + 0.5f, float(surface(x, z)) + uniform(1.7f, 14.0f), float(z) + 0.5f),
                         Vec3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw))});
    }
    int pixels = 0;
    for (const View& v : views) {
        const Difference d = compare(v, 4);
        pixels += d.pixels;
        EXPECT_EQ(d.holes, 0) << v.name;
        EXPECT_LE(d.unexplained, scrW * scrH / 20000) << v.name;
        EXPECT_LE(d.pixels, scrW * scrH / 200) << v.name;
    }
    // Far fewer quads for the same surfaces.
    EXPECT_LT(verticesJoined * 10, verticesSingle * 6);
    std::printf("%zu views: %d pixels differ; vertices %lld joined, %lld one quad per face\n", views.size(), pixels,
                static_cast<long long>(verticesJoined), static_cast<long long>(verticesSingle));
}

// Close up, with every quarter of a cell its own colour: a wall of two
// kinds of block, grass on a slope, a roof's shade, a fence and light
// sprites glowing at dusk. A pixel that differs shows a colour a neighbour
// has: a quarter's edge a hair to the side, never another quarter.
TEST_F(JoinedFacesRenderTest, CloseUpTexturesLightAndShadeLookTheSame) {
    selectPlainMap(true);
    terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 1);
    for (int32_t x = 0; x < TERRAIN_SIZE_X; ++x)
        for (int32_t z = 0; z < TERRAIN_SIZE_Z; ++z)
            for (int32_t y = 0; y < 20; ++y) terrain->setBlock(x, y, z, y == 19 ? 1 : 3);
    // A wall along x at z 140, stone with a band of brick-like value 9 in it.
    for (int32_t x = 120; x < 136; ++x)
        for (int32_t y = 20; y < 26; ++y) terrain->setBlock(x, y, 140, y == 23 ? 9 : 3);
    // Steps of grass up to the wall's left.
    for (int32_t x = 112; x < 120; ++x)
        for (int32_t y = 20; y < 20 + (x - 111) / 2; ++y)
            for (int32_t z = 130; z < 141; ++z) terrain->setBlock(x, y, z, 1);
    // A roof over part of the ground in front of the wall.
    for (int32_t x = 124; x < 130; ++x)
        for (int32_t z = 134; z < 138; ++z) terrain->setBlock(x, 24, z, 5);
    for (int32_t x = 126; x < 131; ++x) terrain->setBlock(x, 20, 132, BLOCK_FENCE);
    terrain->addEntity(Entity(122, 20, 136, ENTITY_LIGHT, 5));
    terrain->addEntity(Entity(133, 21, 139, ENTITY_LIGHT, FACE_NEG_Z));
    const View views[] = {
        {"the wall", Vec3(128.3f, 22.6f, 131.2f), Vec3(0.05f, 0.02f, 1)},
        {"under the roof", Vec3(127.2f, 21.7f, 128.4f), Vec3(0.1f, -0.35f, 1)},
        {"the steps", Vec3(124.5f, 23.0f, 128.5f), Vec3(-1, -0.3f, 0.6f)},
        {"down at the fence", Vec3(128.5f, 24.0f, 129.5f), Vec3(0.1f, -1, 0.4f)},
        {"along the wall", Vec3(137.5f, 22.0f, 138.5f), Vec3(-1, 0.05f, 0.15f)},
    };
    for (const float daylight : {1.0f, 0.4f}) {
        for (const View& v : views) {
            const Difference d = compare(v, 2, daylight);
            EXPECT_EQ(d.holes, 0) << v.name << " at daylight " << daylight;
            // Only where the ground is seen so flat that a quarter is a
            // pixel high, far off, may a pixel take the quarter a row away.
            EXPECT_LE(d.unexplained, scrW * scrH / 20000) << v.name << " at daylight " << daylight;
            EXPECT_LE(d.pixels, scrW * scrH / 100) << v.name << " at daylight " << daylight;
        }
    }
    EXPECT_LT(verticesJoined, verticesSingle);
}

}  // namespace
