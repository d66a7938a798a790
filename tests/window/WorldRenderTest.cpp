// The world view for real: a generated world drawn from a fixed camera with
// the real texture map, read back pixel by pixel.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Framework/GLState.h"
#include "Framework/Texture.h"
#include "Rendering/ChunkMeshRenderer.h"
#include "Rendering/Daylight.h"
#include "Rendering/LandscapeRenderer.h"
#include "World/DayClock.h"
#include "World/Terrain.h"
#include "window/WindowEnv.h"

using namespace kw;
using kwtest::readPixel;
using kwtest::Rgba;

namespace {

const Rgba SKY{160, 177, 229, 255};  // clear colour of full day
const Rgba FOG{160, 177, 220, 255};

class WorldRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        initGLState();  // texturing and the rest of the game's fixed state
        selectTexmap(0);
        useManualClock(50000);
        glClearColor(0.6289f, 0.6953f, 0.9f, 1.0f);
    }
    void TearDown() override {
        renderer.reset();
        camera.reset();
        terrain.reset();
        setClockSource(nullptr);
        glDisable(GL_FOG);
    }

    // A flat world (grass on two layers) seen from 3.5 cells above the ground, looking along +z.
    void makeWorld(int32_t vd, const Vec3& eye = Vec3(128.5f, 5.5f, 128.5f)) {
        this->vd = vd;
        terrain = std::make_unique<Terrain>(terrainSource, 1);
        extraBlocks();
        camera = std::make_unique<Camera>(40.0f, eye, Vec3(0, 0, 1), Vec3(0, 1, 0));
        renderer = std::make_unique<LandscapeRenderer>(terrain.get(), nullptr, camera.get(), nullptr,
                                                       ViewSettings{vd, buildAll});
        terrain->addObserver(renderer.get());
        day = std::make_unique<DayClock>(ticks(), true);
    }
    virtual void extraBlocks() {}
    int32_t vd = 4;
    bool buildAll = false;  // the "performance" memory mode

    void frame() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera->updateView();
        loadMatrices(*camera);
        day->step(ticks());
        renderer->draw(day->level());
    }
    std::unique_ptr<DayClock> day;
    // Enough frames, a second apart, for every chunk in reach and all its sections to be built.
    void settle(int frames = 16) {
        for (int i = 0; i < frames; ++i) {
            frame();
            advanceManualClock(1001);
        }
        frame();
    }

    int32_t terrainSource = TERRAIN_FLAT;
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<LandscapeRenderer> renderer;
};

// Every colour of texture cell (row, col) of the classic map, scaled by a brightness.
std::vector<Rgba> cellColours(int row, int col, float scale) {
    int w = 0, h = 0, comp = 0;
    unsigned char* img = stbi_load("data/texmapClassic.png", &w, &h, &comp, 4);
    std::vector<Rgba> out;
    if (!img) return out;
    const int px = w / 16;
    for (int y = row * px; y < (row + 1) * px; ++y)
        for (int x = col * px; x < (col + 1) * px; ++x) {
            const unsigned char* p = img + (y * w + x) * 4;
            out.push_back(Rgba{static_cast<uint8_t>(p[0] * scale), static_cast<uint8_t>(p[1] * scale),
                               static_cast<uint8_t>(p[2] * scale), 255});
        }
    stbi_image_free(img);
    return out;
}

bool matchesAny(const Rgba& c, const std::vector<Rgba>& colours, int tolerance) {
    for (const Rgba& k : colours)
        if (kwtest::near(c, k, tolerance)) return true;
    return false;
}

int brightness(const Rgba& c) { return c[0] + c[1] + c[2]; }

TEST_F(WorldRenderTest, SkyGroundAndScreenshot) {
    makeWorld(4);
    settle();
    const Rgba top = readPixel(scrW / 2, scrH - 5);
    EXPECT_TRUE(kwtest::near(top, SKY, 3)) << kwtest::describe(top);
    // The ground right below the eye shows the grass top's own texels at full light.
    const std::vector<Rgba> grass = cellColours(0, 0, 1.0f);
    ASSERT_FALSE(grass.empty());
    int matches = 0;
    for (int x = 100; x < 700; x += 50) matches += matchesAny(readPixel(x, 10), grass, 3);
    EXPECT_GE(matches, 10) << kwtest::describe(readPixel(400, 10));
    kwtest::saveScreenshot(std::string(KW_ARTIFACT_DIR) + "/world-flat" + (useVertexArrays ? "-vertex-arrays" : "") +
                           ".png");
}

// The distance from c to the nearest colour between the fog and the texel:
// a texel seen through any amount of fog.
double fogLineDistance(const Rgba& c, const Rgba& texel, const Rgba& fog) {
    double along = 0, length = 0;
    for (int i = 0; i < 3; ++i) {
        along += double(c[i] - fog[i]) * (texel[i] - fog[i]);
        length += double(texel[i] - fog[i]) * (texel[i] - fog[i]);
    }
    double f = length > 0 ? along / length : 0;
    f = f < 0 ? 0 : (f > 1 ? 1 : f);
    double d = 0;
    for (int i = 0; i < 3; ++i) {
        const double e = c[i] - (fog[i] + f * (texel[i] - fog[i]));
        d += e * e;
    }
    return std::sqrt(d);
}

TEST_F(WorldRenderTest, GroundShowsOnlyGrassTexels) {
    buildAll = true;  // the whole ground at once, out to the world's edge
    makeWorld(4);
    frame();
    // Every pixel below the far edge of the world is flat grass: a texel of
    // the grass top's cell at full light, more or less fogged. A texel of
    // any other cell (the glyphs at the map's far edge, the dirt beside the
    // grass) fails.
    const std::vector<Rgba> grass = cellColours(0, 0, 1.0f);
    ASSERT_FALSE(grass.empty());
    Vec3 edge;
    camera->project(Vec4(128.5f, 2.0f, 256.0f, 1.0f), edge);
    const int groundRows = static_cast<int>(edge.y) - 4;
    ASSERT_GT(groundRows, 150);
    std::vector<uint8_t> pixels(size_t(scrW) * groundRows * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, scrW, groundRows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int stray = 0;
    std::string first;
    for (int y = 0; y < groundRows; ++y)
        for (int x = 0; x < scrW; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * scrW + x) * 4];
            const Rgba c{p[0], p[1], p[2], 255};
            bool found = false;
            for (const Rgba& t : grass) found = found || fogLineDistance(c, t, FOG) <= 4.0;
            if (!found && stray++ == 0) first = std::to_string(x) + "," + std::to_string(y) + " " + kwtest::describe(c);
        }
    EXPECT_EQ(stray, 0) << "first at " << first;
}

TEST_F(WorldRenderTest, FogClosesTheViewAtViewDistanceZero) {
    makeWorld(0);
    settle();
    // Ground about 25 cells ahead: beyond the fog's end (20) at view distance 0.
    const Rgba far = readPixel(scrW / 2, 205);
    EXPECT_TRUE(kwtest::near(far, FOG, 3)) << kwtest::describe(far);
    // Ground right below the eye is clear of fog.
    EXPECT_FALSE(kwtest::near(readPixel(scrW / 2, 10), FOG, 12));
    kwtest::saveScreenshot(std::string(KW_ARTIFACT_DIR) + "/world-fog" + (useVertexArrays ? "-vertex-arrays" : "") +
                           ".png");
}

// Entering a world, the first frame makes every chunk in reach and builds
// every section of those in view. Chunks that come into view later (the
// player turns) are due together; their sections are then built a few per
// frame, nearest first, not all in one.
TEST_F(WorldRenderTest, FirstFrameBuildsTheViewThenDueSectionsAreSpreadOverFrames) {
    terrainSource = TERRAIN_NOISE;
    makeWorld(2, Vec3(128.5f, 40.5f, 128.5f));
    auto* chunks = dynamic_cast<ChunkMeshRenderer*>(renderer->getVoxelRenderer());
    ASSERT_NE(chunks, nullptr);
    frame();
    ASSERT_EQ(chunks->chunkCount(), 49);
    // Counted from the chunks themselves: every chunk whose box the view
    // meets has all four sections, every other one none.
    auto sectionsIn = [&](const ChunkMesh& c) {
        int n = 0;
        for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) n += c.hasSection(s);
        return n;
    };
    int inView = 0, sections = 0;
    for (int i = 5; i <= 11; ++i)
        for (int j = 5; j <= 11; ++j) {
            const ChunkMesh* c = chunks->chunkAt(i, j);
            ASSERT_NE(c, nullptr) << i << "," << j;
            const bool seen = (i == 8 && j == 8) || camera->getFrustum()->isBoxVisible(c->getBounds());
            EXPECT_EQ(sectionsIn(*c), seen ? SECTIONS_PER_CHUNK : 0) << i << "," << j;
            inView += seen;
            sections += sectionsIn(*c);
        }
    EXPECT_EQ(chunks->getChunkPassCounts().sectionsBuilt, sections);
    ASSERT_GT(inView, 8);
    ASSERT_LT(inView, 49) << "some chunks must lie behind the eye";

    // Turned around: the chunks behind come into view with no sections.
    camera->rotate(Vec3(0, 1, 0), float(M_PI));
    std::vector<int> perFrame;
    do {
        frame();
        perFrame.push_back(chunks->getChunkPassCounts().sectionsBuilt);
    } while (perFrame.back() > 0 && perFrame.size() < 100);
    int newlySeen = 0;
    for (int i = 5; i <= 11; ++i)
        for (int j = 5; j <= 11; ++j) newlySeen += sectionsIn(*chunks->chunkAt(i, j)) == 1;
    ASSERT_GT(newlySeen, 2 * LAZY_BUILDS_PER_FRAME) << "too few chunks came into view to show the spreading";
    EXPECT_EQ(perFrame.front(), LAZY_BUILDS_PER_FRAME);
    int built = 0;
    for (int n : perFrame) {
        EXPECT_LE(n, LAZY_BUILDS_PER_FRAME);
        built += n;
    }
    // One section each in this second, for every chunk that came into view.
    EXPECT_EQ(built, newlySeen);
}

TEST_F(WorldRenderTest, NightFallDarkensTheWorld) {
    makeWorld(0);
    settle();
    int dayLight = 0;
    for (int x = 100; x < 700; x += 25) dayLight += brightness(readPixel(x, 20));
    // Half a day later the level is at its lowest; chunks are relit one per step.
    setManualClock(50000 + 240000);
    settle(20);
    EXPECT_FLOAT_EQ(day->level(), 0.15f);
    int night = 0;
    for (int x = 100; x < 700; x += 25) night += brightness(readPixel(x, 20));
    EXPECT_LT(night * 3, dayLight) << dayLight << " " << night;
    const Rgba top = readPixel(scrW / 2, scrH - 5);
    EXPECT_TRUE(kwtest::near(top, Rgba{24, 26, 34, 255}, 3)) << kwtest::describe(top);
    glClearColor(0.6289f, 0.6953f, 0.9f, 1.0f);
}

class HighlightRenderTest : public WorldRenderTest {
protected:
    void extraBlocks() override {
        for (int x = 126; x <= 130; ++x)
            for (int y = 2; y <= 8; ++y) terrain->setBlock(x, y, 134, 20);
    }
};

TEST_F(HighlightRenderTest, SelectedFaceIsBrighterThanBefore) {
    makeWorld(4);
    settle();
    const int cx = scrW / 2, cy = scrH / 2;
    std::vector<Rgba> before;
    for (int d = -3; d <= 3; ++d) before.push_back(readPixel(cx + d * 4, cy + d * 3));
    std::vector<BlockPos> candidates;
    terrain->collectNearBlocks(camera->getPosition(), camera->getForward(), 8, candidates);
    renderer->pick(candidates, cx, cy);
    ASSERT_NE(renderer->getSelected(), nullptr);
    EXPECT_EQ(*renderer->getSelected(), BlockPos(128, 5, 134));
    EXPECT_EQ(renderer->getSelectedFace(), 1);
    frame();
    int brighter = 0;
    for (int d = -3; d <= 3; ++d) brighter += brightness(readPixel(cx + d * 4, cy + d * 3)) > brightness(before[d + 3]);
    EXPECT_EQ(brighter, 7);
    // The neighbouring block's face keeps its colours.
    const int nx = cx + 60;
    const Rgba neighbour = readPixel(nx, cy);
    renderer->pick({}, cx, cy);
    EXPECT_EQ(renderer->getSelected(), nullptr);
    frame();
    EXPECT_EQ(readPixel(nx, cy), neighbour);
}

TEST_F(HighlightRenderTest, ExplosionCloudDrawsParticlesUntilItFalls) {
    makeWorld(4);
    settle();
    Vec3 centre;
    camera->project(Vec4(128.5f, 5.75f, 131.5f, 1.0f), centre);
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    std::vector<Rgba> before;
    for (int y = cy - 20; y <= cy + 20; y += 4)
        for (int x = cx - 20; x <= cx + 20; x += 4) before.push_back(readPixel(x, y));
    auto changedPixels = [&]() {
        int changed = 0, k = 0;
        for (int y = cy - 20; y <= cy + 20; y += 4)
            for (int x = cx - 20; x <= cx + 20; x += 4) changed += !kwtest::near(readPixel(x, y), before[k++], 6);
        return changed;
    };
    GameRandom random(1);
    renderer->addBurst(
        drawBurstCloud(BlockPos{128, 5, 131}, 0, 0, random));  // grass-coloured particles before the grey wall
    frame();
    EXPECT_GT(changedPixels(), 20);
    advanceManualClock(3000);
    frame();
    frame();
    EXPECT_EQ(changedPixels(), 0);
}

// Face groups turned away from the eye are left out of the chunk pass: the
// frame must not change by a single pixel, only the work.
class FaceCullingRenderTest : public WorldRenderTest {
protected:
    void extraBlocks() override {
        // A floating roof whose bottom faces the cameras, and a fence ring,
        // near the chunk corner at (128, 128).
        const int32_t top = surface(128, 128);
        for (int32_t x = 122; x < 134; ++x)
            for (int32_t z = 131; z < 137; ++z) terrain->setBlock(x, top + 6, z, 20);
        for (int32_t i = 124; i < 133; ++i) {
            terrain->setBlock(i, surface(i, 124) + 1, 124, BLOCK_FENCE);
            terrain->setBlock(124, surface(124, i) + 1, i, BLOCK_FENCE);
        }
    }
    int32_t surface(int32_t x, int32_t z) const {
        int32_t y = TERRAIN_SIZE_Y - 1;
        while (y > 0 && terrain->getBlock(x, y, z) == BLOCK_AIR) --y;
        return y;
    }
    std::vector<uint8_t> readFrame() {
        std::vector<uint8_t> pixels(size_t(scrW) * scrH * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, scrW, scrH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(FaceCullingRenderTest, CullingChangesNoPixel) {
    terrainSource = TERRAIN_NOISE;
    buildAll = true;  // every section built before the first frame
    makeWorld(2);
    auto* chunks = dynamic_cast<ChunkMeshRenderer*>(renderer->getVoxelRenderer());
    ASSERT_NE(chunks, nullptr);
    const struct {
        const char* name;
        Vec3 eye, forward, up;
    } views[] = {
        {"inside a chunk", {136.3f, float(surface(136, 120)) + 3.2f, 120.6f}, {0.8f, -0.3f, 0.5f}, {0, 1, 0}},
        {"at a chunk corner", {128.0f, float(surface(128, 128)) + 3.0f, 128.0f}, {-0.3f, 0.1f, 0.9f}, {0, 1, 0}},
        {"straight down", {144.0f, float(surface(144, 112)) + 14.0f, 112.5f}, {0, -1, 0}, {0, 0, 1}},
    };
    for (const auto& v : views) {
        camera = std::make_unique<Camera>(40.0f, v.eye, v.forward, v.up);
        renderer = std::make_unique<LandscapeRenderer>(terrain.get(), nullptr, camera.get(), nullptr,
                                                       ViewSettings{vd, buildAll});
        chunks = dynamic_cast<ChunkMeshRenderer*>(renderer->getVoxelRenderer());
        chunks->setFaceCulling(true);
        frame();
        const std::vector<uint8_t> culled = readFrame();
        const ChunkDrawCounts culledCounts = chunks->getChunkPassCounts();
        chunks->setFaceCulling(false);
        frame();
        const std::vector<uint8_t> all = readFrame();
        const ChunkDrawCounts allCounts = chunks->getChunkPassCounts();
        int differing = 0;
        for (size_t i = 0; i < all.size(); i += 4) differing += std::memcmp(&all[i], &culled[i], 3) != 0;
        EXPECT_EQ(differing, 0) << v.name;
        EXPECT_LT(culledCounts.vertices * 10, allCounts.vertices * 9) << v.name;
        std::printf("%s: %lld of %lld vertices, %d and %d draw calls\n", v.name,
                    static_cast<long long>(culledCounts.vertices), static_cast<long long>(allCounts.vertices),
                    culledCounts.drawCalls, allCounts.drawCalls);
        if (&v == &views[1]) {
            kwtest::saveScreenshot(std::string(KW_ARTIFACT_DIR) + "/world-culled-corner" +
                                   (useVertexArrays ? "-vertex-arrays" : "") + ".png");
        }
    }
}

}  // namespace
