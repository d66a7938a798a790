/*
 * Checks the drawing, texture, sound, caption and state code in one process with a current OpenGL
 * context. Meshes and textures are drawn through an orthographic camera, then judged by reading
 * window pixels or GL state back. The state manager is driven through the deliver functions with a
 * state that writes its calls to a log. The drawing tests share GL state and the global texmap, so
 * what they switch off or rebind they put back at their end.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"
#include "Framework/Mesh.h"
#include "Framework/Platform.h"
#include "Framework/Sound.h"
#include "Framework/StateManager.h"
#include "Framework/Texture.h"
#include "window/WindowEnv.h"

using namespace kw;
using kwtest::readPixel;
using kwtest::Rgba;

namespace {

// Only the variable's presence counts: an empty value or "0" also means that vertex arrays are
// expected.
bool expectVertexArrays() { return std::getenv("KW_EXPECT_VERTEX_ARRAYS") != nullptr; }

TEST(PlatformTest, GeometryPathMatchesDriver) {
    EXPECT_EQ(useVertexArrays, expectVertexArrays());
    EXPECT_EQ(language, 0);
    // GL fills in x, y, width and height, so the size is at indices 2 and 3.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], scrW);
    EXPECT_EQ(viewport[3], scrH);
}

// A quad of two triangles in window pixels, nine floats per vertex.
std::vector<float> colouredQuad(float x0, float y0, float x1, float y1, float r, float g, float b) {
    // Two triangles that share the diagonal from (x0, y1) to (x1, y0) and wind the same way round,
    // so neither half differs in facing.
    const float c[6][2] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<float> out;
    // Three position floats, two texture coordinates left at zero and four colour floats make
    // nine; the six corners give 54 floats.
    for (const auto& p : c) out.insert(out.end(), {p[0], p[1], 0, 0, 0, r, g, b, 1});
    return out;
}

TEST(GeometryTest, WorldAndSpriteMeshesReachTheScreen) {
    OrthoCamera ortho;
    loadMatrices(ortho);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Mesh world(true);
    std::vector<float> red = colouredQuad(10, 10, 60, 60, 1, 0, 0);
    // The count is in floats, not vertices: 54 for this quad, and 30 for the sprite below with its
    // six vertices of five floats.
    world.upload(red.data(), static_cast<int>(red.size()));
    world.draw();
    // A position+texture mesh right after a coloured one: colour arrays must be off,
    // so it takes the current colour (green) instead of reading stale colour pointers.
    Mesh sprite(VertexComponents{1, 1, 0}, false);
    const float s[30] = {100, 60, 0, 0, 0, 100, 10, 0, 0, 0, 150, 10, 0, 0, 0,
                         150, 10, 0, 0, 0, 150, 60, 0, 0, 0, 100, 60, 0, 0, 0};
    sprite.upload(s, 30);
    glColor4f(0, 1, 0, 1);
    sprite.draw();
    // One face only, through a range draw.
    Mesh blue(true);
    // Vertices 0 to 5 are the quad at x 200 and 6 to 11 the one at x 300. The range draw must
    // therefore leave pixel 220 black and turn pixel 320 blue.
    std::vector<float> two = colouredQuad(200, 10, 250, 60, 0, 0, 1);
    std::vector<float> more = colouredQuad(300, 10, 350, 60, 0, 0, 1);
    two.insert(two.end(), more.begin(), more.end());
    blue.upload(two.data(), static_cast<int>(two.size()));
    blue.drawRange(6, 6);
    EXPECT_TRUE(kwtest::near(readPixel(30, 30), Rgba{255, 0, 0, 255}, 2)) << kwtest::describe(readPixel(30, 30));
    EXPECT_TRUE(kwtest::near(readPixel(120, 30), Rgba{0, 255, 0, 255}, 2)) << kwtest::describe(readPixel(120, 30));
    EXPECT_TRUE(kwtest::near(readPixel(220, 30), Rgba{0, 0, 0, 255}, 2));
    EXPECT_TRUE(kwtest::near(readPixel(320, 30), Rgba{0, 0, 255, 255}, 2));
    // x 80 lies in the gap between the red quad, which ends at 60, and the sprite, which begins at
    // 100.
    EXPECT_TRUE(kwtest::near(readPixel(80, 30), Rgba{0, 0, 0, 255}, 2));
    // The context outlives this test: a green current colour or disabled texturing would carry
    // over into the next drawing.
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

TEST(TextureTest, ReselectingGivesANewNameAndTexelsAreSharp) {
    selectTexmap(0);
    ASSERT_TRUE(texmap);
    const uint32_t first = texmap->getId();
    selectTexmap(0);
    // The old texture is deleted before the new one is made, so GL may hand out the name again.
    EXPECT_NE(texmap->getId(), 0u);
    // Either the name was reused, or the first one no longer names a texture. A different name
    // with the first still alive would mean that reselecting leaks a texture.
    EXPECT_TRUE(first == texmap->getId() || !glIsTexture(first));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), texmap->getId());

    // Draw the whole map at 1:1 (256 x 256 px) and compare with the decoded file.
    int w = 0, h = 0, comp = 0;
    // Four channels are asked for whatever the file holds, so the reference has a fixed step of 4
    // bytes a texel.
    unsigned char* ref = stbi_load("data/texmapClassic.png", &w, &h, &comp, 4);
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(w, 256);
    OrthoCamera ortho;
    loadMatrices(ortho);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Mesh quad(VertexComponents{1, 1, 0}, true);
    // v is 0 at y 256 and 1 at y 0, which puts the image's first row at the top of the quad. One
    // texel covers one pixel, so blurred filtering would show up as mismatches.
    const float v[30] = {0,   256, 0, 0, 0, 0,   0,   0, 0, 1, 256, 0,   0, 1, 1,
                         256, 0,   0, 1, 1, 256, 256, 0, 1, 0, 0,   256, 0, 0, 0};
    quad.upload(v, 30);
    glColor4f(1, 1, 1, 1);
    quad.draw();
    int mismatches = 0;
    // Opaque block texels: image row r is window row 255 - r (v = 0 is the top row).
    for (int r = 3; r < 128; r += 16)
        for (int c = 5; c < 128; c += 16) {
            // Samples an 8 by 8 grid. For r 3 and c 5 the texel starts at byte (3 * 256 + 5) * 4 =
            // 3092 and is looked for in window row 252.
            const unsigned char* t = ref + (r * 256 + c) * 4;
            Rgba got = readPixel(c, 255 - r);
            if (!kwtest::near(got, Rgba{t[0], t[1], t[2], 255}, 2)) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    stbi_image_free(ref);
    glEnable(GL_DEPTH_TEST);
}

TEST(TextureTest, ThreeChannelImageIsOpaque) {
    const unsigned char rgb[4 * 4 * 3] = {
        200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50,
        200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50};
    const std::string path = "/tmp/kw_rgb_texture.png";
    ASSERT_TRUE(stbi_write_png(path.c_str(), 4, 4, 3, rgb, 12));
    // The queries below ask about whichever texture is bound, so they rely on the constructor
    // leaving this one bound.
    Texture t(path.c_str(), true);
    GLint alphaBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    std::vector<unsigned char> back(4 * 4 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    // Bytes 0 and 3 are red and alpha of the first texel; byte 63 is the alpha of the sixteenth
    // and last.
    EXPECT_EQ(back[0], 200);
    EXPECT_EQ(back[3], 255);
    EXPECT_EQ(back[63], 255);
    GLint minFilter = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);  // nothing repeats across the map
    // The shared map is bound again, since later drawing would otherwise use this test's small
    // texture.
    texmap->bind();
}

TEST(SoundTest, PlaysEveryEffect) {
    for (int id = 0; id < SOUND_COUNT; ++id) EXPECT_TRUE(playSound(static_cast<SoundId>(id))) << id;
}

TEST(PlatformTest, CaptionCarriesBuildDateAndTime) {
    const std::string caption = windowCaption();
    // "date(Mmm dd yyyy) time(hh:mm:ss)", as the compiler writes the build's date and time.
    char month[4] = {}, close = 0;
    int day = 0, year = 0, h = 0, m = 0, sec = 0;
    // sscanf counts conversions, not literal text. Reading the closing bracket with %c makes it
    // the seventh, so a caption cut off before it gives 6 and fails.
    ASSERT_EQ(std::sscanf(caption.c_str(), "Kwaderholm V07 # BUILD: date(%3s %d %d) time(%d:%d:%d%c", month, &day,
                          &year, &h, &m, &sec, &close),
              7)
        << caption;
    EXPECT_NE(std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(month), std::string::npos) << caption;
    EXPECT_EQ(close, ')');
    EXPECT_EQ(caption.back(), ')');
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title).rfind("Kwaderholm V07 # BUILD: date(", 0), 0u);
}
// A state that logs its calls and, if asked, replaces itself in handleKeys.
struct LoggingState : State {
    // Not owned. The log must outlive the state, because even the destructor writes to it.
    std::vector<std::string>* log;
    std::string name;
    bool replaceInKeys;
    LoggingState(std::vector<std::string>* l, std::string n, bool r) : log(l), name(std::move(n)), replaceInKeys(r) {}
    ~LoggingState() override { log->push_back(name + ".destroyed"); }
    void hook() override {}
    void handleKeys(const KeyFlags&, int32_t, uint32_t) override {
        log->push_back(name + ".keys");
        if (replaceInKeys) {
            // Nothing of this state may be touched once setState returns.
            std::vector<std::string>* out = log;
            // setState destroys this object while its handleKeys is still running, so the log
            // pointer was copied to a local first; reading the member afterwards would touch freed
            // memory.
            StateManager::getInstance()->setState(std::make_unique<LoggingState>(out, "second", false));
            out->push_back("setState returned");
        }
    }
    void handleMouse(int32_t, int32_t, int32_t, const MouseButtons&, uint32_t) override {
        log->push_back(name + ".mouse");
    }
    void handlePress(int32_t, int32_t, uint32_t) override {}
    void handleRelease() override {}
    void tick(uint32_t) override { log->push_back(name + ".tick"); }
};

// The first state replaces itself during the key delivery. The expected order shows that it is
// destroyed before setState returns, and that the mouse and tick deliveries of the same frame
// already reach the second state.
TEST(StateManagerTest, ReplacementInHandleKeysReachesNewStateSameFrame) {
    std::vector<std::string> log;
    StateManager* manager = StateManager::getInstance();
    EXPECT_EQ(manager, StateManager::getInstance());
    EXPECT_EQ(manager->getState(), nullptr);
    manager->setState(std::make_unique<LoggingState>(&log, "first", true));
    KeyFlags keys;
    MouseButtons buttons;
    deliverKeys(keys, 0, 16);
    deliverMouse(0, 0, 0, buttons, 16);
    deliverTick(16);
    const std::vector<std::string> expected = {"first.keys", "first.destroyed", "setState returned", "second.mouse",
                                               "second.tick"};
    EXPECT_EQ(log, expected);
    // Deleting the manager must destroy the state it holds, which adds the last log entry, and
    // must let getInstance build a new manager instead of returning the old pointer.
    delete manager;
    EXPECT_EQ(log.back(), "second.destroyed");
    // A later getInstance builds a fresh manager.
    StateManager* fresh = StateManager::getInstance();
    EXPECT_EQ(fresh->getState(), nullptr);
    delete fresh;
}

}  // namespace
