// Entity batches and the HUD for real: a flat world with entities in front
// of the camera and the HUD drawn over it, read back pixel by pixel.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Framework/GLState.h"
#include "Framework/Texture.h"
#include "Rendering/HudRenderer.h"
#include "Rendering/LandscapeRenderer.h"
#include "World/Terrain.h"
#include "window/WindowEnv.h"

using namespace kw;
using kwtest::readPixel;
using kwtest::Rgba;

namespace {

// The suffix keeps the two geometry paths apart: artifact("hud") ends in hud.png with buffer
// objects and in hud-vertex-arrays.png with vertex arrays, so a run of one does not overwrite the
// other's pictures.
std::string artifact(const std::string& name) {
    return std::string(KW_ARTIFACT_DIR) + "/" + name + (useVertexArrays ? "-vertex-arrays" : "") + ".png";
}

// Each test compares pixels of one frame with those of an earlier frame from the same camera. hud
// stays null until a test creates it, so the frames before that show the bare world and serve as
// the baseline.
class HudRenderWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        initGLState();  // the fixed state the game sets at start-up: texturing, alpha and blend functions
        selectTexmap(0);
        // Time stands still between calls of advanceManualClock. Frames drawn without one in
        // between share the same time, which the checks for exactly 0 changed pixels rely on.
        useManualClock(50000);
        glClearColor(0.6289f, 0.6953f, 0.9f, 1.0f);
        terrain = std::make_unique<Terrain>(TERRAIN_FLAT, 1);  // ground top at y = 2
        camera = std::make_unique<Camera>(40.0f, Vec3(128.5f, 5.5f, 128.5f), Vec3(0, 0, 1), Vec3(0, 1, 0));
        renderer =
            std::make_unique<LandscapeRenderer>(terrain.get(), nullptr, camera.get(), nullptr, ViewSettings{4, false});
        // Registered before any test edits the world, so that later block and entity changes reach
        // the renderer.
        terrain->addObserver(renderer.get());
        // Sixteen frames, 1001 ms apart, take the clock from 50000 to 66016 before a test reads
        // its first pixel. Drawing that needs several frames or some time to complete is thus less
        // likely to count as a change.
        for (int i = 0; i < 16; ++i) {
            frame(false);
            advanceManualClock(1001);
        }
    }
    void TearDown() override {
        // The HUD and the renderer were built from raw pointers to the terrain and the camera, so
        // they go first.
        hud.reset();
        renderer.reset();
        camera.reset();
        terrain.reset();
        // The clock source and the GL state outlive the fixture's objects; reset here, they do not
        // carry over into the next test.
        setClockSource(nullptr);
        glDisable(GL_FOG);
    }

    // The camera is updated before its matrices are loaded, and the HUD comes after the landscape
    // so that it lies on top.
    void frame(bool pickerOpen) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera->updateView();
        loadMatrices(*camera);
        renderer->draw(1.0f);
        if (hud) hud->draw(pickerOpen);
    }

    // Pixels of a 13 x 13 grid, 2 pixels apart, around a window point.
    std::vector<Rgba> patch(int cx, int cy) const {
        // Offsets run from -12 to 12 in steps of 2, giving 169 samples row by row. The fixed order
        // lets changed() pair two patches by index.
        std::vector<Rgba> out;
        for (int dy = -12; dy <= 12; dy += 2)
            for (int dx = -12; dx <= 12; dx += 2) out.push_back(readPixel(cx + dx, cy + dy));
        return out;
    }
    // Counts samples that differ by more than the tolerance of 4. The length of a sets the loop,
    // so b must be at least as long.
    static int changed(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += !kwtest::near(a[i], b[i], 4);
        return n;
    }
    // Gives the pixel where a world point appears, cut to whole numbers: 240.9 becomes 240.
    void windowPoint(float x, float y, float z, int& wx, int& wy) const {
        Vec3 w;
        camera->project(Vec4(x, y, z, 1.0f), w);
        wx = static_cast<int>(w.x);
        wy = static_cast<int>(w.y);
    }

    // Declared so that implicit destruction, which runs in reverse, also takes the HUD and
    // renderer before the camera and terrain.
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<LandscapeRenderer> renderer;
    std::unique_ptr<HudRenderer> hud;
};

TEST_F(HudRenderWindowTest, EntitiesAreDrawnInTheLastPass) {
    terrain->changeBlock(124, 3, 136, 20);  // a wall for the ladder
    struct Placed {
        Entity e;
        Vec3 centre;  // where its quads are seen
        const char* name;
    } placed[] = {
        {{128, 3, 134, ENTITY_GLASS, 5}, {128.5f, 3.5f, 134.5f}, "glass"},
        {{131, 3, 134, ENTITY_DOOR_B_CLOSED, 5}, {131.5f, 4.0f, 134.0f}, "door"},
        {{127, 1, 137, ENTITY_RAIL, 5}, {127.5f, 2.1f, 137.5f}, "rail"},
        {{126, 3, 133, ENTITY_STANDING_B, 5}, {126.5f, 3.5f, 133.5f}, "standing sprite"},
        {{124, 3, 136, ENTITY_WALL_SPRITE, 1}, {124.5f, 3.5f, 136.0f}, "wall sprite"},
    };
    // Drawn after the wall block is placed, so the wall belongs to the baseline and only the
    // entities count as changes.
    frame(false);
    std::vector<std::vector<Rgba>> before;
    for (const Placed& p : placed) {
        int wx, wy;
        windowPoint(p.centre.x, p.centre.y, p.centre.z, wx, wy);
        before.push_back(patch(wx, wy));
    }
    for (const Placed& p : placed) ASSERT_TRUE(terrain->addEntity(p.e)) << p.name;
    // A single frame has to show all five entities; no warm-up like the one in SetUp follows.
    frame(false);
    for (size_t i = 0; i < before.size(); ++i) {
        int wx, wy;
        windowPoint(placed[i].centre.x, placed[i].centre.y, placed[i].centre.z, wx, wy);
        EXPECT_GT(changed(before[i], patch(wx, wy)), 10) << placed[i].name << " at " << wx << ", " << wy;
    }
    kwtest::saveScreenshot(artifact("entities"));
    // Removing them brings the plain world back.
    for (const Placed& p : placed) terrain->removeEntitiesAt(p.e.x, p.e.y, p.e.z, ENTITY_ANY);
    frame(false);
    for (size_t i = 0; i < before.size(); ++i) {
        int wx, wy;
        windowPoint(placed[i].centre.x, placed[i].centre.y, placed[i].centre.z, wx, wy);
        EXPECT_EQ(changed(before[i], patch(wx, wy)), 0) << placed[i].name;
    }
}

TEST_F(HudRenderWindowTest, CrosshairIconTextAndPickerAppearAndHideWithToggle) {
    frame(false);
    const int cx = scrW / 2, cy = scrH / 2;
    const std::vector<Rgba> centre = patch(cx, cy);
    // Window y counts from the bottom here, so scrH - 36 is near the top edge: this patch covers
    // the icon at the top left, and the cart patch below sits in the bottom right corner.
    const std::vector<Rgba> icon = patch(36, scrH - 36);
    const std::vector<Rgba> text = patch(82 + 30, scrH - 15);
    const std::vector<Rgba> grid = patch(cx - 120, cy + 120);
    const std::vector<Rgba> cart = patch(scrW - 18, 18);
    const Rgba held = readPixel(scrW - 120, 60);

    hud = std::make_unique<HudRenderer>(terrain.get(), camera.get(), nullptr);
    hud->selectItem(19);  // a brick cube in hand
    frame(false);
    kwtest::saveScreenshot(artifact("hud"));
    EXPECT_GT(changed(centre, patch(cx, cy)), 3);
    EXPECT_GT(changed(icon, patch(36, scrH - 36)), 40);
    EXPECT_GT(changed(text, patch(82 + 30, scrH - 15)), 3);
    // The picker is still closed, so its area must show the plain world.
    EXPECT_EQ(changed(grid, patch(cx - 120, cy + 120)), 0);
    EXPECT_FALSE(kwtest::near(held, readPixel(scrW - 120, 60), 4)) << kwtest::describe(held);

    frame(true);
    kwtest::saveScreenshot(artifact("hud-picker"));
    EXPECT_GT(changed(grid, patch(cx - 120, cy + 120)), 40);
    EXPECT_GT(changed(cart, patch(scrW - 18, 18)), 20);

    // Hiding must also suppress the picker, although the next frame still asks for it to be open.
    hud->toggleVisible();
    frame(true);
    EXPECT_EQ(changed(centre, patch(cx, cy)), 0);
    EXPECT_EQ(changed(icon, patch(36, scrH - 36)), 0);
    EXPECT_EQ(changed(text, patch(82 + 30, scrH - 15)), 0);
    EXPECT_EQ(changed(grid, patch(cx - 120, cy + 120)), 0);
    EXPECT_EQ(changed(cart, patch(scrW - 18, 18)), 0);
    EXPECT_TRUE(kwtest::near(held, readPixel(scrW - 120, 60), 4));

    hud->toggleVisible();
    frame(false);
    EXPECT_GT(changed(icon, patch(36, scrH - 36)), 40);
}

TEST_F(HudRenderWindowTest, SwingMovesTheHeldItemAndEnds) {
    hud = std::make_unique<HudRenderer>(terrain.get(), camera.get(), nullptr);
    hud->selectItem(19);
    frame(false);
    std::vector<Rgba> rest;
    for (int x = scrW - 300; x < scrW; x += 10)
        for (int y = 0; y < 200; y += 10) rest.push_back(readPixel(x, y));
    // Walks the 30 x 20 sample points in the same order as the loop that filled rest, because k
    // pairs them by position. Changing one loop means changing the other.
    auto heldChanged = [&]() {
        int n = 0, k = 0;
        for (int x = scrW - 300; x < scrW; x += 10)
            for (int y = 0; y < 200; y += 10) n += !kwtest::near(rest[k++], readPixel(x, y), 4);
        return n;
    };
    hud->startSwing();
    // Halfway through the 500 ms swing, where the item is away from its rest position.
    advanceManualClock(250);
    frame(false);
    EXPECT_GT(heldChanged(), 20);
    kwtest::saveScreenshot(artifact("hud-swing"));
    advanceManualClock(300);  // past 500 ms: back at rest
    frame(false);
    frame(false);
    EXPECT_EQ(heldChanged(), 0);
}

}  // namespace
