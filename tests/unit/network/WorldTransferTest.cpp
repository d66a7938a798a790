// A world packed for the wire comes back whole, and nothing else unpacks.
#include <gtest/gtest.h>

#include <vector>

#include "Framework/Random.h"
#include "Network/WorldTransfer.h"
#include "World/AnimalFiles.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"

namespace {

kw::WorldSnapshot noiseWorld() {
    kw::Terrain terrain(kw::TERRAIN_NOISE, 1);
    kw::WorldSnapshot s;
    s.grid.assign(terrain.rawBlocks(), terrain.rawBlocks() + kw::TERRAIN_CELLS);
    s.entities = {kw::Entity(1, 2, 3, kw::ENTITY_RAIL, 5), kw::Entity(4, 5, 6, kw::ENTITY_DOOR_B_OPEN, 1)};
    kw::GameRandom random(3);
    s.animals = {kw::Animal(10.5f, 20.5f, 30.5f, 1, random), kw::Animal(-0.5f, 11.5f, 255.5f, 0, random)};
    s.daylight = 0.55f;
    return s;
}

TEST(WorldTransfer, ANoiseWorldComesBackWhole) {
    const kw::WorldSnapshot world = noiseWorld();
    const std::vector<unsigned char> packed = kw::packWorld(world);
    // A noise world packs to about a quarter of a megabyte.
    EXPECT_LT(packed.size(), 300u * 1024u);
    EXPECT_GT(packed.size(), 100u * 1024u);
    const auto back = kw::unpackWorld(packed.data(), packed.size());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->grid == world.grid);
    EXPECT_EQ(back->entities, world.entities);
    EXPECT_EQ(kw::encodeAnimals(back->animals), kw::encodeAnimals(world.animals));
    EXPECT_FLOAT_EQ(back->daylight, 0.55f);
}

TEST(WorldTransfer, DamagedPacksAreRefused) {
    const std::vector<unsigned char> packed = kw::packWorld(noiseWorld());
    EXPECT_FALSE(kw::unpackWorld(nullptr, 0));
    EXPECT_FALSE(kw::unpackWorld(packed.data(), packed.size() - 1)) << "cut short";
    std::vector<unsigned char> flipped = packed;
    flipped[flipped.size() / 2] ^= 0x5a;
    EXPECT_FALSE(kw::unpackWorld(flipped.data(), flipped.size())) << "a byte changed";
    const std::vector<unsigned char> garbage(1000, 0x42);
    EXPECT_FALSE(kw::unpackWorld(garbage.data(), garbage.size()));

    // Whole and well compressed, but not a world: the grid is one cell short.
    kw::WorldSnapshot shortGrid = noiseWorld();
    shortGrid.grid.pop_back();
    const std::vector<unsigned char> shortPacked = kw::packWorld(shortGrid);
    EXPECT_FALSE(kw::unpackWorld(shortPacked.data(), shortPacked.size()));
    // An entity no world can hold.
    kw::WorldSnapshot badEntity = noiseWorld();
    badEntity.entities.push_back(kw::Entity(300, 1, 1, kw::ENTITY_GLASS, 0));
    const std::vector<unsigned char> badPacked = kw::packWorld(badEntity);
    EXPECT_FALSE(kw::unpackWorld(badPacked.data(), badPacked.size()));
}

}  // namespace
