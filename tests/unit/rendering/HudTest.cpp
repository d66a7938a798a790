/*
 * Checks the HUD's layout arithmetic, its text, the held item's mesh and how long a notice stays.
 * The layout and notice tests pass literal values to small helpers, while the HudTest ones drive a
 * HudRenderer over an empty terrain on a clock moved by hand. Text is checked through the sprites
 * fillText leaves in the font, picked out by their y, and meshes by reading their vertices back
 * from memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Framework/Platform.h"
#include "Framework/SpriteBatch.h"
#include "Rendering/Daylight.h"
#include "Rendering/HudLayout.h"
#include "Rendering/HudRenderer.h"
#include "Rendering/IAnimalLabels.h"
#include "Rendering/Meshes/BlockMesh.h"
#include "Rendering/Meshes/QuadMesh.h"
#include "unit/rendering/MeshTestSupport.h"

using namespace kw;
using kwtest::Vertex;

namespace {

class FixedLabels : public IAnimalLabels {
public:
    std::vector<AnimalLabel> labels() const override { return list; }
    // Read afresh on each call, so a test can fill it after SetUp has built the HUD.
    std::vector<AnimalLabel> list;
};

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        useVertexArrays = true;  // meshes stay in memory: no GL context needed
        scrW = 800;
        scrH = 480;
        // The HUD's frame counter starts from this time, so a first frame 20 ms later shows 1000 /
        // 20 = 50.
        useManualClock(1000);
        terrain = kwtest::emptyTerrain();
        camera = std::make_unique<Camera>(40.0f, Vec3(10.5f, 5.5f, 10.5f), Vec3(0, 0, 1), Vec3(0, 1, 0));
        hud = std::make_unique<HudRenderer>(terrain.get(), camera.get(), &labels);
    }
    // The clock source outlives the fixture, so it is reset to keep the manual clock out of later
    // tests.
    void TearDown() override { setClockSource(nullptr); }

    // The glyph sprites whose bottom edge is at y.
    std::vector<Sprite> spritesAt(int32_t y) const {
        // Sprites keep the order of their characters, but a space adds none: "FPS 50" gives five.
        std::vector<Sprite> out;
        for (const Sprite& s : hud->getFont().getSprites())
            if (s.y == y) out.push_back(s);
        return out;
    }

    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<Camera> camera;
    FixedLabels labels;
    // Declared last so that it is destroyed first, while the terrain, camera and labels it was
    // given pointers to still exist.
    std::unique_ptr<HudRenderer> hud;
};

TEST(HudLayoutTest, RectanglesForAn800By480Window) {
    const float s = hudScale(480);
    EXPECT_FLOAT_EQ(s, 2.25f);
    const HudRects r = hudRects(800, 480, s);
    // The crosshair stays 32 pixels at this scale, centred at (800 - 32) / 2 = 384; the icons' 72
    // and 36 are 32 and 16 times 2.25.
    EXPECT_EQ(r.crosshair, (ScreenRect{384, 224, 32, 32}));
    EXPECT_EQ(r.itemIcon, (ScreenRect{0, 408, 72, 72}));
    EXPECT_EQ(r.pickerGrid, (ScreenRect{160, 0, 480, 480}));
    EXPECT_EQ(r.pickerStrip, (ScreenRect{746, 48, 54, 432}));
    EXPECT_EQ(r.cartIcon, (ScreenRect{764, 0, 36, 36}));
    EXPECT_EQ(r.fenceIcon, (ScreenRect{0, 0, 36, 36}));
    EXPECT_EQ(statsX(s), 82);
    // Lines step down by 20 from the top: 480 - 20 = 460 for the first, 480 - 80 = 400 for the
    // fourth.
    EXPECT_EQ(statsY(480, 0), 460);
    EXPECT_EQ(statsY(480, 3), 400);
}

TEST(HudLayoutTest, IconCellAndHeldFormOfEveryKindOfItem) {
    // Below 64 the cell is the item's quotient and remainder by 8: 45 gives row 5, column 5. Cube
    // and flat are not opposites, as item 66 has both.
    struct Case {
        int32_t item;
        TexCell icon;
        bool cube, flat;
    } cases[] = {
        {0, {0, 0}, true, false},  {45, {5, 5}, true, false},  {63, {7, 7}, true, false},
        {64, {2, 8}, false, true}, {66, {4, 8}, true, true},   {69, {7, 8}, false, true},
        {70, {0, 8}, false, true}, {200, {7, 9}, false, true}, {201, {4, 11}, false, true},
    };
    for (const Case& c : cases) {
        const HeldItemForm f = heldItemForm(c.item);
        EXPECT_EQ(f.icon, c.icon) << c.item;
        EXPECT_EQ(f.cube, c.cube) << c.item;
        EXPECT_EQ(f.flat, c.flat) << c.item;
    }
    EXPECT_EQ(heldItemOffset(true), Vec3(2, -2, -4.5f));
    EXPECT_EQ(heldItemOffset(false), Vec3(3, -3, -4.5f));
}

TEST(HudLayoutTest, FramesPerSecondFromTheTimeBetweenFrames) {
    FpsCounter fps(1000);
    // 1000 / 16 is 62.5, cut to 62. Each call measures from the one before, so a gap of 0 ms needs
    // a fixed answer and one of 2000 ms gives 0.
    EXPECT_EQ(fps.frame(1016), 62);
    EXPECT_EQ(fps.frame(1016), 99999);  // the same millisecond
    EXPECT_EQ(fps.frame(1017), 1000);
    EXPECT_EQ(fps.frame(3017), 0);
}

TEST(HudLayoutTest, StatsRoundCoordinatesAndKeepTheirSign) {
    // Truncating would turn 127.6 into 127, and rounding down would turn -3.4 into -4.
    const std::vector<std::string> t = statsTexts(62, Vec3(127.6f, -3.4f, 0.2f));
    EXPECT_EQ(t, (std::vector<std::string>{"FPS 62", "x 128", "y -3", "z 0"}));
}

TEST_F(HudTest, TwoFramesInOneMillisecondShow99999) {
    advanceManualClock(20);
    hud->fillText();
    EXPECT_EQ(spritesAt(460).size(), 5u);  // F P S 5 0
    // The clock has not moved since the last call. The new text replaces the old, or the line
    // would hold 13 sprites.
    hud->fillText();
    const std::vector<Sprite> line = spritesAt(460);
    ASSERT_EQ(line.size(), 8u);  // F P S 9 9 9 9 9
    EXPECT_EQ(line[0].x, 82);
    EXPECT_FLOAT_EQ(line[7].uLeft, (191.0f + 5 * 9) / 256);
    EXPECT_FLOAT_EQ(line[7].vTop, 10.0f / 256);
    EXPECT_EQ(spritesAt(400).size(), 3u);  // z 10
}

TEST_F(HudTest, AnimalLabelsAtTheirTruncatedPositions) {
    labels.list = {{100.7f, 200.2f, "Bella"}, {5.0f, 6.9f, "Ox 7"}};
    hud->fillText();
    const std::vector<Sprite> bella = spritesAt(200);
    ASSERT_EQ(bella.size(), 5u);
    EXPECT_EQ(bella[0].x, 100);
    // Each character advances 11 pixels, so the fifth starts at 100 + 4 * 11 = 144.
    EXPECT_EQ(bella[4].x, 144);
    const std::vector<Sprite> ox = spritesAt(6);
    ASSERT_EQ(ox.size(), 3u);
    // The 7 is the fourth character: the space has no sprite but still takes its 11 pixels.
    EXPECT_EQ(ox[2].x, 5 + 33);
}

TEST_F(HudTest, SelectingMinusOneFirstRebuildsItemZeroWithTheNewDaylight) {
    // No item has been selected yet, so the rebuild must settle on item 0 rather than on -1.
    hud->setDaylight(0.5f);
    EXPECT_EQ(hud->getCurrentItem(), 0);
    EXPECT_FALSE(hud->isHeldFlat());
    const std::vector<Vertex> vs = kwtest::verticesOf(*hud->heldMeshToDraw());
    // Six faces of two triangles, three vertices each.
    ASSERT_EQ(vs.size(), 36u);
    EXPECT_EQ(kwtest::quadCell(vs, 0), (TexCell{0, 0}));
    EXPECT_FLOAT_EQ(vs[35].r, 0.5f);  // the top face, unshaded: the daylight alone
    const std::vector<Vertex> icon = kwtest::verticesOf(*hud->getItemIcon());
    EXPECT_EQ(kwtest::quadCell(icon, 0), (TexCell{0, 0}));
}

TEST_F(HudTest, SelectedItemKeepsItsNumberThroughARebuild) {
    hud->selectItem(201);
    // -1 rebuilds the meshes for the current item instead of becoming the selection.
    hud->selectItem(-1);
    EXPECT_EQ(hud->getCurrentItem(), 201);
    EXPECT_TRUE(hud->isHeldFlat());
    EXPECT_EQ(hud->heldMeshToDraw()->getVertexCount(), 6);
    const std::vector<Vertex> icon = kwtest::verticesOf(*hud->getItemIcon());
    ASSERT_EQ(icon.size(), 6u);
    // Vertices 0 and 2 are opposite corners of the 72-pixel icon square, whose top edge is the
    // window's, at 480.
    EXPECT_FLOAT_EQ(icon[0].x, 0);
    EXPECT_FLOAT_EQ(icon[0].y, 480);
    EXPECT_FLOAT_EQ(icon[2].x, 72);
    EXPECT_FLOAT_EQ(icon[2].y, 408);
    EXPECT_EQ(kwtest::quadCell(icon, 0), (TexCell{4, 11}));
}

TEST_F(HudTest, GlassIsHeldAsACubeAtTheFlatPosition) {
    hud->selectItem(66);
    EXPECT_TRUE(hud->isHeldFlat());
    const std::vector<Vertex> vs = kwtest::verticesOf(*hud->heldMeshToDraw());
    ASSERT_EQ(vs.size(), 36u);
    EXPECT_EQ(kwtest::quadCell(vs, 0), (TexCell{4, 8}));
}

TEST_F(HudTest, HalfBrightUnderARoofFullUnderFencesOnly) {
    // The camera stands at y 5.5 in column x 10, z 10, where the blocks below are placed overhead.
    EXPECT_FLOAT_EQ(hud->heldMeshToDraw()->getBrightness(), 1.0f);
    terrain->setBlock(10, 20, 10, BLOCK_FENCE);
    terrain->setBlock(10, 21, 10, BLOCK_ENTITY);
    EXPECT_FLOAT_EQ(hud->heldMeshToDraw()->getBrightness(), 1.0f);
    // An ordinary block counts as a roof even far above the eye. No item is reselected, so the
    // brightness must be worked out when the mesh is asked for.
    terrain->setBlock(10, 30, 10, 3);
    EXPECT_FLOAT_EQ(hud->heldMeshToDraw()->getBrightness(), 0.5f);
    const std::vector<Vertex> vs = kwtest::verticesOf(*hud->heldMeshToDraw());
    EXPECT_FLOAT_EQ(vs[35].r, 0.5f);
}

TEST_F(HudTest, ToggleVisibleHidesAndShowsAgain) {
    hud->toggleVisible();
    EXPECT_TRUE(hud->isHidden());
    hud->draw(true);  // hidden: not even the text is refilled
    // Nothing has called fillText in this test, so any sprite here would have come from draw.
    EXPECT_EQ(hud->getFont().getSpriteCount(), 0);
    hud->toggleVisible();
    EXPECT_FALSE(hud->isHidden());
    EXPECT_FLOAT_EQ(hud->getScale(), 2.25f);
}

}  // namespace

TEST(HudNotice, StaysFiveSecondsAcrossTheClocksWrap) {
    struct Case {
        uint32_t shownAt, now;
        bool shown;
    };
    // The age is an unsigned difference: 999 - 1000 wraps to a huge value and is not shown. From
    // 0xFFFFF000 there are 4096 ms to the wrap, so 0x387 (903) makes 4999 and is shown, while
    // 0x388 makes 5000 and is not.
    const Case cases[] = {{1000, 1000, true},
                          {1000, 5999, true},
                          {1000, 6000, false},
                          {1000, 999, false},
                          {0xFFFFF000u, 0x387u, true},
                          {0xFFFFF000u, 0x388u, false},
                          {0xFFFFF000u, 0xFFFFF000u, true}};
    for (const Case& c : cases) EXPECT_EQ(kw::noticeShown(c.shownAt, c.now), c.shown) << c.shownAt << " " << c.now;
}

TEST(HudNotice, AScreenshotsLineStaysThreeSeconds) {
    struct Case {
        uint32_t shownAt, now;
        bool shown;
    };
    // 0xFFFFFC18 is 1000 ms before the wrap, so 0x7CF (1999) gives an age of 2999 and 0x7D0 gives
    // exactly 3000, which is already too old.
    const Case cases[] = {{1000, 1000, true},
                          {1000, 3999, true},
                          {1000, 4000, false},
                          {0xFFFFFC18u, 0x7CFu, true},
                          {0xFFFFFC18u, 0x7D0u, false}};
    EXPECT_EQ(kw::SCREENSHOT_NOTICE_MS, 3000u);
    for (const Case& c : cases)
        EXPECT_EQ(kw::noticeShown(c.shownAt, c.now, kw::SCREENSHOT_NOTICE_MS), c.shown) << c.shownAt << " " << c.now;
}
