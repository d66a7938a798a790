// A fixture for window tests that draw the landscape of a world from chosen
// eyes and read the frames back: the game's GL state and texture map, a
// manual clock, and a renderer with every section built (the "performance"
// mode) for each view.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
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

namespace kwtest {

struct View {
    std::string name;
    kw::Vec3 eye, forward;
};

class ChunkViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kw::initGLState();
        kw::selectTexmap(0);
        kw::useManualClock(50000);
        glClearColor(0.6289f, 0.6953f, 0.9f, 1.0f);
    }
    void TearDown() override {
        renderer.reset();
        camera.reset();
        terrain.reset();
        kw::setClockSource(nullptr);
        glDisable(GL_FOG);
    }

    // The highest cell of column (x, z) that is not air.
    int32_t surface(int32_t x, int32_t z) const {
        int32_t y = kw::TERRAIN_SIZE_Y - 1;
        while (y > 0 && terrain->getBlock(x, y, z) == kw::BLOCK_AIR) --y;
        return y;
    }

    // A new renderer at view distance vd, looking along forward; it sees the terrain's edits.
    void look(const kw::Vec3& eye, const kw::Vec3& forward, int32_t vd) {
        renderer.reset();
        const kw::Vec3 f = forward.normalized();
        // Any up that is not along the view; the camera keeps it upright.
        const kw::Vec3 side = std::fabs(f.y) > 0.99f ? kw::Vec3(0, 0, 1) : kw::Vec3(0, 1, 0);
        const kw::Vec3 right = f.cross(side).normalized();
        camera = std::make_unique<kw::Camera>(40.0f, eye, f, right.cross(f).normalized());
        renderer = std::make_unique<kw::LandscapeRenderer>(terrain.get(), nullptr, camera.get(), nullptr,
                                                           kw::ViewSettings{vd, true});
        terrain->addObserver(renderer.get());
        chunks = dynamic_cast<kw::ChunkMeshRenderer*>(renderer->getVoxelRenderer());
        ASSERT_NE(chunks, nullptr);
    }
    void drawFrame(float daylight = 1.0f) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera->updateView();
        kw::loadMatrices(*camera);
        renderer->draw(daylight);
    }
    std::vector<uint8_t> readFrame() const {
        std::vector<uint8_t> pixels(size_t(kw::scrW) * kw::scrH * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kw::scrW, kw::scrH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    std::unique_ptr<kw::Terrain> terrain;
    std::unique_ptr<kw::Camera> camera;
    std::unique_ptr<kw::LandscapeRenderer> renderer;
    kw::ChunkMeshRenderer* chunks = nullptr;
};

}  // namespace kwtest
