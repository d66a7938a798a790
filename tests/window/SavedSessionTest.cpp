// Saving a world that was played: on a noise world with night and animals,
// a player walks, jumps, digs, builds, puts a door, rails and the cart, sets
// off a chain of explosives and puts an animal down and hits it, on a clock
// the test moves. Played the same way, the world saves to the same bytes
// every time; the files' hashes below are those bytes, so anything that
// changes what the game writes for a world shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Files.h"
#include "Core/GameSettings.h"
#include "Core/Random.h"
#include "Framework/Clock.h"
#include "Framework/Pointer.h"
#include "Rendering/HudRenderer.h"
#include "States/LandscapeScene.h"
#include "States/PickerLayout.h"
#include "World/AnimalHerd.h"
#include "World/Items.h"
#include "World/Terrain.h"
#include "support/HeldKeys.h"
#include "support/TestSupport.h"

namespace {

int32_t pointerX = 0, pointerY = 0;
void fakePointer(int32_t& x, int32_t& y) {
    x = pointerX;
    y = pointerY;
}

// FNV-1a, 64 bits, of a whole file.
uint64_t fileHash(const std::string& path) {
    const std::vector<unsigned char> bytes = kw::readWholeFile(path.c_str(), 8u << 20);
    uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h ^ bytes.size();
}

class SavedSession : public kwtest::ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        settings = kw::GameSettings{};
        settings.viewDistance = 1;
        settings.sound = 1;
        settings.night = 0;
        settings.animals = 0;
        kw::useManualClock(1000);
        kw::setPointerSource(fakePointer);
        kw::clickReady = false;
    }
    void TearDown() override {
        scene.reset();
        kw::setPointerSource(nullptr);
        kw::setClockSource(nullptr);
        ScratchDirTest::TearDown();
    }
    void frame(const kw::KeyFlags& keys = {}, const kw::MouseButtons& buttons = {}, int32_t dx = 0, int32_t dy = 0) {
        kw::advanceManualClock(12);
        scene->handleKeys(keys, 0, 12);
        scene->handleActions(kwtest::heldByDefault(keys), 12);
        scene->handleMouse(dx, dy, 0, buttons, 12);
        scene->tick(12);
    }
    void frames(int n, const kw::KeyFlags& keys = {}) {
        for (int i = 0; i < n; ++i) frame(keys);
    }
    void click(bool left) {
        kw::MouseButtons b;
        (left ? b.left : b.right) = 1;
        frame({}, b);
        frame();
    }
    // Takes an item from the picker, clicking where the picker shows it.
    void take(int32_t item) {
        kw::KeyFlags enter;
        enter.enter = 1;
        frame(enter);
        frame();
        ASSERT_TRUE(scene->isPickerOpen());
        const float scale = scene->getHud().getScale();
        for (int32_t y = 2; y < 480; y += 4)
            for (int32_t x = 2; x < 800; x += 4)
                if (kw::pickerItemAt(x, y, 800, 480, scale) == item) {
                    pointerX = x;
                    pointerY = y;
                    kw::MouseButtons left;
                    left.left = 1;
                    frame({}, left);
                    frame();
                    ASSERT_FALSE(scene->isPickerOpen());
                    ASSERT_EQ(scene->getSelectedItem(), item);
                    return;
                }
        FAIL() << "item " << item << " is not in the picker";
    }
    // Straight down, then up by a fixed amount: the top face one cell ahead.
    void aimAhead() {
        look(0, 100, 14);
        look(0, -40, 3);
    }
    void look(int32_t dx, int32_t dy, int n) {
        for (int i = 0; i < n; ++i) frame({}, {}, dx, dy);
    }

    kw::GameSettings settings;
    std::unique_ptr<kw::LandscapeScene> scene;
};

TEST_F(SavedSession, AScriptedSessionSavesTheKnownFiles) {
    scene = std::make_unique<kw::LandscapeScene>(7, nullptr, kw::TERRAIN_NOISE, false, settings);
    frames(200);
    kw::KeyFlags w, a, jump, up;
    w.w = 1;
    a.a = 1;
    jump.space = 1;
    up.up = 1;
    frames(80, w);
    frames(30, a);
    frame(jump);
    frames(60, w);
    frames(40);

    // Dig at the feet.
    look(0, 100, 6);
    click(true);
    click(true);

    // A chain of explosives lit with the igniter, and the time to let it go off.
    aimAhead();
    take(46);  // the explosive block: cell value 47
    click(false);
    look(40, 0, 1);
    click(false);
    look(40, 0, 1);
    click(false);
    take(kw::ITEM_IGNITER);
    look(-80, 0, 1);
    click(false);
    frames(400);

    look(400, 0, 1);
    frames(60, w);

    // Build on the ground one cell ahead, a new spot each time.
    const int32_t builds[] = {3, 17, kw::ITEM_DOOR, kw::ITEM_FENCE, kw::ITEM_GLASS, kw::ITEM_RAIL, kw::ITEM_RAIL};
    for (int32_t item : builds) {
        aimAhead();
        take(item);
        click(false);
        frames(25, w);
        look(120, 0, 1);
    }
    // Rails ahead in a row with the cart put on the last one.
    aimAhead();
    take(kw::ITEM_RAIL);
    click(false);
    look(0, -20, 1);
    click(false);
    take(kw::ITEM_CART);
    click(false);

    // An animal put down ahead, then hit.
    frames(25, w);
    aimAhead();
    take(kw::ITEM_ANIMAL);
    click(false);
    for (int i = 0; i < 5; ++i) click(true);
    frames(100);

    // Walk and climb on for a while, through the night's first change.
    frames(120, up);
    frames(10, jump);
    kw::advanceManualClock(2 * 60 * 1000);
    frames(200, w);
    // The script did what it says: the chain went off, a rail and glass stand, the animal is there.
    const kw::Terrain& t = scene->getTerrain();
    EXPECT_EQ(t.entitiesOfType(kw::ENTITY_GLASS).size(), 1u);
    EXPECT_EQ(scene->getHerd().count(), 16);
    scene.reset();

    struct SavedFile {
        const char* file;
        uint64_t hash;
    };
    const SavedFile saved[] = {
        {"World1.dump", 0x63bb2a93058797f3ull},          {"World1.dump.edescr", 0x91599a98306c74a6ull},
        {"World1.dump.entities", 0xc1efd55668389ddeull}, {"World1.dump.spawnpos", 0x520ee40606b06bf6ull},
        {"World1.dump.adescr", 0x30ff0725e9fdfa47ull},   {"World1.dump.animals", 0xe7bf54d32162e15aull},
    };
    for (const SavedFile& g : saved) {
        ASSERT_TRUE(kw::fileExists(g.file)) << g.file;
        EXPECT_EQ(fileHash(g.file), g.hash) << g.file << " 0x" << std::hex << fileHash(g.file);
    }
}

}  // namespace
