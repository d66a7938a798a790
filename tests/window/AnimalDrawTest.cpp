// Animals drawn for real through the chunk pass's entry: untextured, so the
// vertex colour (the daylight the meshes were built with) shows against a
// black background.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Core/Random.h"
#include "Framework/Camera.h"
#include "Managers/AnimalManager.h"
#include "Rendering/Daylight.h"
#include "World/AnimalHerd.h"
#include "World/Terrain.h"
#include "window/WindowEnv.h"

using namespace kw;
using kwtest::readPixel;
using kwtest::Rgba;

namespace {

const Rgba BLACK{0, 0, 0, 255};
const Rgba WHITE{255, 255, 255, 255};
const Rgba GREY{128, 128, 128, 255};

// Sets up one animal before a fixed camera, with texturing and fog off so that a pixel shows the
// plain vertex colour. The herd is given raw pointers to the terrain and the random source, and
// the manager one to the herd, so the objects are built in that order.
class AnimalDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        glClearColor(0, 0, 0, 1);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_FOG);
        terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
        // The eye at body height, 4 units in front of the animal at (20.5, 11.5, 20.5).
        camera = std::make_unique<Camera>(40.0f, Vec3(20.5f, 11.25f, 16.5f), Vec3(0, 0, 1), Vec3(0, 1, 0));
        camera->updateView();
        camera->getFrustum()->update();
        herd = std::make_unique<AnimalHerd>(terrain.get(), &random, true);
        animals = std::make_unique<AnimalManager>(camera.get(), herd.get());
        Animal a;
        a.pos = Vec3(20.5f, 11.5f, 20.5f);
        a.heading = a.targetHeading = 30.0f;
        std::strcpy(a.name, "Laika");
        herd->addAnimal(a);
    }
    void TearDown() override {
        // The manager goes before the herd it points to.
        animals.reset();
        herd.reset();
        // GL state outlives the fixture, so texturing and the clear colour are set again for
        // whatever draws next.
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.6289f, 0.6953f, 0.9f, 1.0f);
    }

    void drawFrame(const std::string& shot, float daylight = 1.0f) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        loadMatrices(*camera);
        // The animal stands in chunk (1, 1); a draw of another chunk leaves it out.
        animals->drawChunk(1, 1, daylight);
        kwtest::saveScreenshot(std::string(KW_ARTIFACT_DIR) + "/" + shot);
    }
    // Projects a world point to window coordinates with the test camera and reads the pixel there,
    // so it fits only a frame drawn through the same camera.
    Rgba pixelAt(const Vec3& p) {
        Vec3 w;
        camera->project(Vec4(p), w);
        return readPixel(int(w.x), int(w.y));
    }

    // Members are destroyed in reverse order, so the random source declared first outlasts the
    // herd that points to it.
    GameRandom random{1};
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<AnimalHerd> herd;
    std::unique_ptr<AnimalManager> animals;
};

TEST_F(AnimalDrawTest, AnimalInFrontOfTheCameraIsDrawnInTheDaylight) {
    const Vec3 centre(20.5f, 11.25f, 20.5f);
    drawFrame("animal-day.png");
    EXPECT_TRUE(kwtest::near(pixelAt(centre), WHITE, 8)) << kwtest::describe(pixelAt(centre));
    EXPECT_TRUE(kwtest::near(pixelAt(Vec3(20.5f, 11.9f, 20.5f)), BLACK, 8));  // above the body
    EXPECT_EQ(herd->animalAt(0).inView, 1);

    // A daylight change rebuilds the meshes at the next draw.
    drawFrame("animal-dusk.png", 0.5f);
    // White at half daylight is 255 * 0.5 = 127.5, so about 128; the tolerance of 8 absorbs
    // rounding.
    EXPECT_TRUE(kwtest::near(pixelAt(centre), GREY, 8)) << kwtest::describe(pixelAt(centre));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(AnimalDrawTest, OtherChunksAndTippedOverAnimalsShowNothing) {
    const Vec3 centre(20.5f, 11.25f, 20.5f);
    // Clears and draws by hand, since drawFrame is fixed to the animal's own chunk.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadMatrices(*camera);
    animals->drawChunk(0, 1, 1.0f);
    EXPECT_TRUE(kwtest::near(pixelAt(centre), BLACK, 8));

    herd->animalAt(0).dying = 1;
    herd->animalAt(0).deathAngle = 90.0f;  // shrunk to nothing
    drawFrame("animal-gone.png");
    EXPECT_TRUE(kwtest::near(pixelAt(centre), BLACK, 8));
}

}  // namespace
