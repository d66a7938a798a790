// The cart drawn for real: seen from the side along x, untextured so its
// white vertex colour shows against a black background.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Framework/Camera.h"
#include "Managers/CartView.h"
#include "World/RailManager.h"
#include "World/Terrain.h"
#include "window/WindowEnv.h"

using namespace kw;
using kwtest::readPixel;
using kwtest::Rgba;

namespace {

const Rgba BLACK{0, 0, 0, 255};
const Rgba WHITE{255, 255, 255, 255};

class CartDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        glClearColor(0, 0, 0, 1);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_FOG);
        // Switched on beforehand so that the test can tell whether drawing the cart leaves culling
        // enabled.
        glEnable(GL_CULL_FACE);
        terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
        rails = std::make_unique<RailManager>(terrain.get());
        cart = std::make_unique<CartView>(rails.get());
        // The eye is 5 cells in front of the cart's centre (10.5, 2.6, 10.5), looking along +x.
        camera = std::make_unique<Camera>(40.0f, Vec3(5.5f, 2.6f, 10.5f), Vec3(1, 0, 0), Vec3(0, 1, 0));
        camera->updateView();
    }
    void TearDown() override {
        // The view was built on a raw pointer to the rail manager, so it is released before it.
        cart.reset();
        rails.reset();
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.6289f, 0.6953f, 0.9f, 1.0f);
    }

    void drawFrame(const std::string& shot, float daylight = 1.0f) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        loadMatrices(*camera);
        cart->draw(daylight);
        kwtest::saveScreenshot(std::string(KW_ARTIFACT_DIR) + "/" + shot);
    }
    // The pixel where world point p lands.
    Rgba pixelAt(const Vec3& p) {
        Vec3 w;
        camera->project(Vec4(p), w);
        return readPixel(int(w.x), int(w.y));
    }

    // Members are destroyed in reverse order, so the terrain outlives the rail manager that points
    // to it.
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<RailManager> rails;
    std::unique_ptr<CartView> cart;
    std::unique_ptr<Camera> camera;
};

TEST_F(CartDrawTest, CartTurnsWithItsRailAndLeavesTheGlStateAsItWas) {
    struct Case {
        const char* shot;
        BlockPos railA, railB;  // two rails at the cart's block
        Rgba besideCentre;      // 0.8 to the side: only a cart along z reaches there
    };
    // Rails at x 9 and 11 make a line along x, so the cart is seen end-on and z = 11.3 stays
    // background. Rails at z 9 and 11 turn it sideways, and its body covers that point.
    const Case cases[] = {
        {"cart-along-x.png", {9, 1, 10}, {11, 1, 10}, BLACK},
        {"cart-along-z.png", {10, 1, 9}, {10, 1, 11}, WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        // A fresh manager for each case: rails left from the first one would give the block at
        // (10, 1, 10) neighbours on all four sides and no single direction.
        rails = std::make_unique<RailManager>(terrain.get());
        cart = std::make_unique<CartView>(rails.get());
        rails->addRail(BlockPos{10, 1, 10});
        rails->addRail(c.railA);
        rails->addRail(c.railB);
        // The cart's block is the one above the rail: y is 2 here and 1 for the rails.
        rails->placeCart(BlockPos{10, 2, 10});

        float before[16], after[16];
        glMatrixMode(GL_MODELVIEW);
        // drawFrame() loads these same matrices again before drawing, so a difference in the
        // second reading must come from the cart's draw. The comparison is exact, so undoing a
        // transform by its inverse could fail through rounding.
        loadMatrices(*camera);
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        drawFrame(c.shot);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << "matrix element " << i;
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

        EXPECT_TRUE(kwtest::near(pixelAt(Vec3(10.5f, 2.6f, 10.5f)), WHITE, 8));
        // 10.5 + 0.8 = 11.3, the point beside the centre that separates the two cases.
        EXPECT_TRUE(kwtest::near(pixelAt(Vec3(10.5f, 2.6f, 11.3f)), c.besideCentre, 8));
        EXPECT_TRUE(kwtest::near(pixelAt(Vec3(10.5f, 4.0f, 10.5f)), BLACK, 8));  // above the rim
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// The daylight of each frame lights the cart: dim at night, white again at noon.
TEST_F(CartDrawTest, TheCartDarkensAtNightAndBrightensAgain) {
    rails->addRail(BlockPos{9, 1, 10});
    rails->addRail(BlockPos{10, 1, 10});
    rails->addRail(BlockPos{11, 1, 10});
    rails->placeCart(BlockPos{10, 2, 10});
    const Vec3 centre(10.5f, 2.6f, 10.5f);
    drawFrame("cart-at-night.png", 0.25f);
    EXPECT_TRUE(kwtest::near(pixelAt(centre), Rgba{64, 64, 64, 255}, 8));
    drawFrame("cart-at-noon.png", 1.0f);
    EXPECT_TRUE(kwtest::near(pixelAt(centre), WHITE, 8));
}

TEST_F(CartDrawTest, NothingIsDrawnBeforeTheCartIsPlaced) {
    // A rail alone must not bring up a cart. The pixel checked is the one that reads white in the
    // other test once placeCart() has run.
    rails->addRail(BlockPos{10, 1, 10});
    drawFrame("cart-not-placed.png");
    EXPECT_TRUE(kwtest::near(pixelAt(Vec3(10.5f, 2.6f, 10.5f)), BLACK, 8));
}

}  // namespace
