// Text layout, sprite floats and hit tests of the sprite batch, all without a
// window: batches in tests store their vertices in client-side arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/AppGlobals.h"
#include "Framework/SpriteBatch.h"
#include "Framework/VertexStorage.h"

namespace {

using kw::Sprite;

// Sets the globals the batch depends on before each test: vertex arrays in place of buffers, and
// the window size. The height of 480 matters most, since hitTest uses it to turn window rows,
// counted from the top, into sprite coordinates, counted from the bottom.
class SpriteBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        kw::useVertexArrays = true;
        kw::scrW = 800;
        kw::scrH = 480;
    }
};

// At scale 2 a glyph is 20 wide and the pen moves 22, that is 11 times the scale. The seven bytes
// give six sprites, because the space moves the pen from 98 to 120 without drawing.
TEST(TextLayout, EveryByteAdvancesThePenAndASpaceDrawsNothing) {
    const auto sprites = kw::layoutText(10, 20, "FPS= 60", 2.0f, false, 800, 480);
    ASSERT_EQ(sprites.size(), 6u);
    const int xs[] = {10, 32, 54, 76, 120, 142};  // 98 is the empty advance of the space
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(sprites[i].x, xs[i]) << i;
        EXPECT_EQ(sprites[i].y, 20);
        EXPECT_EQ(sprites[i].width, 20);
        EXPECT_EQ(sprites[i].height, 20);
    }
}

struct GlyphCase {
    char ch;
    float uLeft, vTop;
};

// Glyphs are cells of 5 by 5 texels in a texture 256 wide, thirteen to a row from u = 191. 'm' is
// the thirteenth, at 191 + 12 * 5 = 251, and 'n' starts the next row at v = 5. Both cases of a
// letter share one cell.
TEST(TextLayout, GlyphCellsAndCaseFolding) {
    const GlyphCase cases[] = {
        {'a', 191 / 256.0f, 0.0f},        {'A', 191 / 256.0f, 0.0f},        {'m', 251 / 256.0f, 0.0f},
        {'n', 191 / 256.0f, 5 / 256.0f},  {'Z', 251 / 256.0f, 5 / 256.0f},  {'0', 191 / 256.0f, 10 / 256.0f},
        {'9', 236 / 256.0f, 10 / 256.0f}, {'.', 241 / 256.0f, 10 / 256.0f}, {':', 251 / 256.0f, 10 / 256.0f},
        {';', 196 / 256.0f, 15 / 256.0f}, {'[', 251 / 256.0f, 15 / 256.0f}, {']', 196 / 256.0f, 20 / 256.0f},
        {'^', 251 / 256.0f, 20 / 256.0f}, {'|', 196 / 256.0f, 25 / 256.0f},
    };
    for (const GlyphCase& c : cases) {
        const auto sprites = kw::layoutText(0, 0, std::string(1, c.ch), 1.0f, false, 800, 480);
        ASSERT_EQ(sprites.size(), 1u) << c.ch;
        EXPECT_FLOAT_EQ(sprites[0].uLeft, c.uLeft) << c.ch;
        EXPECT_FLOAT_EQ(sprites[0].uRight, c.uLeft + 5 / 256.0f) << c.ch;
        EXPECT_FLOAT_EQ(sprites[0].vTop, c.vTop) << c.ch;
        EXPECT_FLOAT_EQ(sprites[0].vBottom, c.vTop + 5 / 256.0f) << c.ch;
        EXPECT_EQ(sprites[0].width, 10);
    }
    // No glyph: no sprite, but the pen still moves on.
    EXPECT_TRUE(kw::layoutText(0, 0, " $`{}\t\xc3\xa4", 1.0f, false, 800, 480).empty());
    const auto pair = kw::layoutText(0, 0, "a$.", 1.0f, false, 800, 480);
    ASSERT_EQ(pair.size(), 2u);
    // The '$' draws nothing but takes its 11, so the dot stands at 2 * 11 = 22.
    EXPECT_EQ(pair[1].x, 22);
}

struct CentredCase {
    const char* text;
    float scale;
    int32_t w, h;
    int32_t firstX, y;
};

// The width counts 11 times the scale for each character, including the gap after the last.
// "Kwaderholm" at scale 4 is 10 * 44 = 440 wide and 40 high, so it starts at (800 - 440) / 2 = 180
// and (480 - 40) / 2 = 220.
TEST(TextLayout, CentredTextIgnoresGivenPosition) {
    const CentredCase cases[] = {
        {"abcdefghijabcdefghij", 1.0f, 800, 480, 290, 235},
        {"Kwaderholm", 4.0f, 800, 480, 180, 220},
        {"Tap to start", 2.0f, 800, 480, 268, 230},
        {"abc", 1.0f, 801, 481, 384, 235},  // 367.5 rounds down, as does 235.5
    };
    for (const CentredCase& c : cases) {
        const auto sprites = kw::layoutText(7, 9, c.text, c.scale, true, c.w, c.h);
        ASSERT_FALSE(sprites.empty()) << c.text;
        EXPECT_EQ(sprites[0].x, c.firstX) << c.text;
        EXPECT_EQ(sprites[0].y, c.y) << c.text;
    }
}

// Each vertex is x, y, z, u, v, and six vertices make 30 floats per sprite. y grows upwards, so
// the upper edge at 20 + 40 = 60 gets the top texture coordinate 0.125 and the lower edge at 20
// gets 0.375.
TEST(SpriteFloats, TwoCounterClockwiseTrianglesPerSprite) {
    const std::vector<float> f = kw::spriteFloats({Sprite(10, 20, 30, 40, 0.25f, 0.5f, 0.125f, 0.375f)});
    const std::vector<float> expected = {
        10, 60, 0, 0.25f, 0.125f, 10, 20, 0, 0.25f, 0.375f, 40, 20, 0, 0.5f,  0.375f,
        40, 20, 0, 0.5f,  0.375f, 40, 60, 0, 0.5f,  0.125f, 10, 60, 0, 0.25f, 0.125f,
    };
    EXPECT_EQ(f, expected);
    EXPECT_TRUE(kw::spriteFloats({}).empty());
}

struct HitCase {
    int32_t px, py;
    const char* expected;
};

// A window row is flipped before the comparison: row 355 becomes 480 - 355 = 125, within 100 to
// 150. Both ends of each range count, so rows 330 and 380 hit, while 329 and 381 miss by one.
TEST_F(SpriteBatchTest, HitTestInclusiveEdgesAndFlippedY) {
    kw::FontSpriteCache batch(true);
    // A button 100 x 50 at (200, 100) from the bottom: window rows 330..380.
    batch.addNamedSprite(Sprite(200, 100, 100, 50, 0, 1, 0, 1), "ok");
    const HitCase cases[] = {
        {300, 355, "ok"}, {301, 355, ""},  // right edge hits, one further does not
        {200, 380, "ok"}, {199, 380, ""},  // left and bottom edges
        {250, 330, "ok"}, {250, 329, ""},  // top edge
        {250, 381, ""},   {250, 125, ""},  // the unflipped y misses
    };
    for (const HitCase& c : cases) EXPECT_EQ(batch.hitTest(c.px, c.py), c.expected) << c.px << "," << c.py;
}

TEST_F(SpriteBatchTest, OverlapResolvesToFirstNameAndFirstNameWins) {
    kw::FontSpriteCache batch(true);
    batch.addNamedSprite(Sprite(0, 0, 100, 100, 0, 1, 0, 1), "back");
    batch.addNamedSprite(Sprite(50, 50, 100, 100, 0, 1, 0, 1), "animals");
    batch.addNamedSprite(Sprite(400, 400, 10, 10, 0, 1, 0, 1), "back");  // drawn, not named
    // (75, 75) lies in both sprites. The answer is "animals", which was added later but sorts
    // before "back", so the order of adding does not decide.
    EXPECT_EQ(batch.hitTest(75, 480 - 75), "animals");
    EXPECT_EQ(batch.hitTest(10, 480 - 10), "back");
    // The second "back" neither moves nor extends the area of the first, so its own place has no
    // name, though the sprite still counts.
    EXPECT_EQ(batch.hitTest(405, 480 - 405), "");
    EXPECT_EQ(batch.getSpriteCount(), 3);
}

TEST_F(SpriteBatchTest, ClearEmptiesSpritesNamesAndMesh) {
    kw::FontSpriteCache batch(true);
    EXPECT_FALSE(batch.isDirty());
    batch.addNamedSprite(Sprite(0, 0, 100, 100, 0, 1, 0, 1), "back");
    batch.addText(0, 0, "Hi", 1.0f, false);
    batch.rebuild();
    // One sprite and two glyphs, at six vertices each.
    EXPECT_EQ(batch.getVertexCount(), 18);
    batch.clear();
    EXPECT_EQ(batch.getSpriteCount(), 0);
    EXPECT_EQ(batch.hitTest(50, 480 - 50), "");
    // clear must also mark the batch as changed, or this rebuild would be skipped and the 18 old
    // vertices would stay.
    batch.rebuild();
    EXPECT_EQ(batch.getVertexCount(), 0);
}

TEST_F(SpriteBatchTest, RebuildsOnlyWhenChanged) {
    kw::FontSpriteCache batch(true);
    batch.addText(0, 0, "abc", 1.0f, false);
    batch.rebuild();
    batch.rebuild();
    // The second rebuild found nothing new and uploaded nothing; the sprite added next makes the
    // third one upload again.
    EXPECT_EQ(batch.getUploadCount(), 1);
    batch.addSprite(Sprite(0, 0, 1, 1, 0, 1, 0, 1));
    batch.rebuild();
    EXPECT_EQ(batch.getUploadCount(), 2);
    // The fixture's useVertexArrays makes this cast hold; with another kind of storage, the cast
    // to a reference would throw std::bad_cast.
    const auto& storage = dynamic_cast<const kw::VertexArray&>(batch.getStorage());
    // Three glyphs and one sprite: a rebuild writes the whole batch again, not just what was
    // added.
    ASSERT_EQ(storage.getFloatCount(), 4 * kw::SPRITE_FLOATS);
    EXPECT_FLOAT_EQ(storage.getData()[3 * kw::SPRITE_FLOATS + 1], 1.0f);  // the last sprite's top
}

}  // namespace
