// One noise world lived through for ten simulated minutes with no window,
// linked against the simulation alone (no GL, no SDL). A scripted player
// walks, jumps, climbs a ladder, rides the cart, digs, builds, puts doors
// down, sets off a chain of explosives and hits animals, with the herd on.
// Two runs with the same seed and the same script write the same files,
// byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "World/AnimalHerd.h"
#include "World/IWorldEvents.h"
#include "World/Items.h"
#include "World/Movement.h"
#include "World/MovementWorld.h"
#include "World/RailManager.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"
#include "support/TestSupport.h"

namespace {

using kw::BlockPos;
using kw::Vec3;

constexpr uint32_t FRAME_MS = 12;
constexpr uint32_t TEN_MINUTES_MS = 10 * 60 * 1000;
constexpr int32_t SEED = 9;

struct EventCount : kw::IWorldEvents {
    void burst(const kw::BurstCloud&) override { ++bursts; }
    void sound(kw::SoundId id) override { ++sounds[static_cast<int>(id)]; }
    void swing() override { ++swings; }
    void put() override { ++puts; }
    int bursts = 0, swings = 0, puts = 0;
    std::map<int, int> sounds;
};

// What one run saw on its way, to show the script did what it says.
struct RunLog {
    bool climbed = false, rode = false;
    int hits = 0;
    size_t doors = 0, rails = 0;
    EventCount events;
};

// A player that follows a fixed script: every move and every click comes
// from the frame number and what the world shows, nothing else.
class Bot {
public:
    Bot(kw::WorldSimulation& world, RunLog& log) : world(world), log(log), movement(&body, &world.getMovementWorld()) {}

    void start() {
        const kw::Terrain& t = world.getTerrain();
        body.position = Vec3(128.5f, static_cast<float>(t.groundBelow(128, kw::TERRAIN_SIZE_Y, 128) + 3), 128.5f);
        world.spawnHerd(body.position);
    }

    void frame(uint32_t n, uint32_t now) {
        // A new heading every 20 seconds; walking all the time, a jump every 3 s.
        const float heading = static_cast<float>((n / 1700) % 8) * 0.785398f;
        const Vec3 forward(std::sin(heading), 0.0f, std::cos(heading));
        const Vec3 right(std::cos(heading), 0.0f, -std::sin(heading));
        movement.walk(+1, FRAME_MS * 15.0f, false, forward);
        if (n % 600 == 300) movement.strafe(+1, FRAME_MS * 15.0f * 20, false, right);
        if (n % 250 == 0) movement.jump(false);
        movement.update(FRAME_MS, false);
        movement.takeEvents();
        log.climbed = log.climbed || body.climbing;
        log.rode = log.rode || body.riding;
        if (n % 400 == 100) build(n, now, forward);
        if (n % 900 == 450) ladder(now, forward);
        if (n % 1500 == 700) cart(now, forward);
        if (n % 2500 == 1200) explosives(now, forward);
        if (n % 3000 == 150) hitAnimal();
        if (n % 700 == 350) dig(now, forward);
    }

    kw::PlayerBody body;

private:
    // The top block of the column a few cells ahead of the player.
    BlockPos groundAhead(const Vec3& forward, float cells) const {
        const int32_t x = static_cast<int32_t>(body.position.x + forward.x * cells);
        const int32_t z = static_cast<int32_t>(body.position.z + forward.z * cells);
        return BlockPos(x, world.getTerrain().groundBelow(x, kw::TERRAIN_SIZE_Y, z), z);
    }
    void putOn(const BlockPos& t, uint8_t item, uint32_t now, int32_t face = kw::FACE_TOP) {
        world.put(body, t, face, item, now);
    }

    void build(uint32_t n, uint32_t now, const Vec3& forward) {
        static const uint8_t ITEMS[] = {3, kw::ITEM_DOOR, 17, kw::ITEM_GLASS, kw::ITEM_FENCE, kw::ITEM_DOOR, 40};
        putOn(groundAhead(forward, 3.0f), ITEMS[(n / 400) % 7], now);
    }
    void dig(uint32_t now, const Vec3& forward) { world.dig(body, groundAhead(forward, 2.0f), kw::FACE_TOP, now); }
    // A pillar two ahead with a ladder on its face towards the player.
    void ladder(uint32_t now, const Vec3& forward) {
        const BlockPos g = groundAhead(forward, 2.0f);
        for (int32_t k = 0; k < 4; ++k) putOn(BlockPos(g.x, g.y + k, g.z), 5, now);
        const int32_t face = std::fabs(forward.x) > std::fabs(forward.z)
                                 ? (forward.x > 0 ? kw::FACE_NEG_X : kw::FACE_POS_X)
                                 : (forward.z > 0 ? kw::FACE_NEG_Z : kw::FACE_POS_Z);
        for (int32_t k = 1; k <= 4; ++k) putOn(BlockPos(g.x, g.y + k, g.z), kw::ITEM_ENTITY_FIRST, now, face);
    }
    // Rails on the ground ahead, the cart on the nearest.
    void cart(uint32_t now, const Vec3& forward) {
        for (float c = 1.0f; c <= 4.0f; c += 1.0f) putOn(groundAhead(forward, c), kw::ITEM_RAIL, now);
        putOn(groundAhead(forward, 1.0f), kw::ITEM_CART, now);
    }
    // Five explosives in a row ahead, lit at the first.
    void explosives(uint32_t now, const Vec3& forward) {
        for (float c = 4.0f; c <= 8.0f; c += 1.0f) putOn(groundAhead(forward, c), 46, now);
        putOn(groundAhead(forward, 3.0f), kw::ITEM_IGNITER, now);
    }
    void hitAnimal() {
        if (world.getHerd().count() == 0) return;
        world.hitAnimal(0);
        ++log.hits;
    }

    kw::WorldSimulation& world;
    RunLog& log;
    kw::Movement movement;
};

// Ten minutes of play in the working directory; the files the world was saved to.
// listened: whether anyone hears the world's events (a server hears none).
std::map<std::string, std::vector<unsigned char>> liveTenMinutes(RunLog& log, bool listened) {
    kw::WorldSimulation world(kw::TERRAIN_NOISE, SEED, 1, kw::WorldOptions{true, true}, 0,
                              listened ? &log.events : nullptr);
    Bot bot(world, log);
    bot.start();
    uint32_t now = 0;
    for (uint32_t n = 0; now < TEN_MINUTES_MS; ++n) {
        now += FRAME_MS;
        bot.frame(n, now);
        world.tick(FRAME_MS, now, bot.body.position);
    }
    log.doors = world.getTerrain().entitiesOfType(kw::ENTITY_DOOR_A_CLOSED).size() +
                world.getTerrain().entitiesOfType(kw::ENTITY_DOOR_B_CLOSED).size();
    log.rails = world.getTerrain().entitiesOfType(kw::ENTITY_RAIL).size();
    EXPECT_EQ(world.save(bot.body.position, now), kw::SaveOutcome::Saved);
    std::map<std::string, std::vector<unsigned char>> files;
    for (const char* name : {"World1.dump", "World1.dump.edescr", "World1.dump.entities", "World1.dump.spawnpos",
                             "World1.dump.adescr", "World1.dump.animals"}) {
        files[name] = kw::readWholeFile(name, 8u << 20);
    }
    return files;
}

// The second run has no one listening: the clouds of broken cells still draw
// from the world's stream, so the world cannot depend on who watches it.
TEST(SimulationHeadless, TwoRunsOfTheSameScriptWriteTheSameWorld) {
    RunLog first, second;
    std::map<std::string, std::vector<unsigned char>> a, b;
    {
        kwtest::ScratchDir dir;
        a = liveTenMinutes(first, true);
    }
    {
        kwtest::ScratchDir dir;
        b = liveTenMinutes(second, false);
    }
    for (const auto& [name, bytes] : a) {
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(bytes == b[name]) << name << " differs between the runs";
    }
    EXPECT_EQ(a["World1.dump"].size(), 4194304u);

    // The script played what it says.
    EXPECT_TRUE(first.climbed) << "never on a ladder";
    EXPECT_TRUE(first.rode) << "never in the cart";
    EXPECT_GT(first.doors, 0u);
    EXPECT_GT(first.hits, 0);
    EXPECT_GT(first.events.sounds[static_cast<int>(kw::SoundId::Dig)], 5) << "digs and blasts";
    EXPECT_GT(first.events.bursts, 20);
    EXPECT_GT(first.events.puts, 20);
    EXPECT_GT(first.events.swings, 5);
}

}  // namespace
