// A world packed for the wire comes back whole, and nothing else unpacks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Core/Random.h"
#include "Network/WorldTransfer.h"
#include "World/AnimalFiles.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"

namespace {

// The seeds are fixed, so each call gives the same world. The source and seed given to Terrain
// must stay those passed to packGeneratedWorld below, or the terrain made on unpacking would not
// match.
kw::WorldSnapshot noiseWorld() {
    const auto terrain = std::make_unique<kw::Terrain>(kw::TERRAIN_NOISE, 1);
    kw::WorldSnapshot s;
    // Copied out, because the terrain is destroyed when this function returns.
    s.grid.assign(terrain->rawBlocks(), terrain->rawBlocks() + kw::TERRAIN_CELLS);
    s.entities = {kw::Entity(1, 2, 3, kw::ENTITY_RAIL, 5), kw::Entity(4, 5, 6, kw::ENTITY_DOOR_B_OPEN, 1)};
    kw::GameRandom random(3);
    // Both animals draw from one generator. A braced list is evaluated from left to right, so the
    // draws fall the same way each time.
    s.animals = {kw::Animal(10.5f, 20.5f, 30.5f, 1, random), kw::Animal(-0.5f, 11.5f, 255.5f, 0, random)};
    s.daylight = 0.55f;
    return s;
}

TEST(WorldTransfer, ANoiseWorldComesBackWhole) {
    const kw::WorldSnapshot world = noiseWorld();
    const std::vector<unsigned char> packed = kw::packWorld(world);
    // A noise world packs to about a quarter of a megabyte.
    EXPECT_LT(packed.size(), 300u * 1024u);
    // The lower bound makes sure that the whole grid travels here, and not the short form with
    // seed and changes.
    EXPECT_GT(packed.size(), 100u * 1024u);
    const auto back = kw::unpackWorld(packed.data(), packed.size());
    ASSERT_TRUE(back);
    // Compared inside EXPECT_TRUE so that a failure does not print the grids cell by cell.
    EXPECT_TRUE(back->grid == world.grid);
    EXPECT_EQ(back->entities, world.entities);
    // Animals are compared through their encoded bytes, which covers whatever the encoding keeps
    // of them.
    EXPECT_EQ(kw::encodeAnimals(back->animals), kw::encodeAnimals(world.animals));
    EXPECT_FLOAT_EQ(back->daylight, 0.55f);
}

TEST(WorldTransfer, DamagedPacksAreRefused) {
    const std::vector<unsigned char> packed = kw::packWorld(noiseWorld());
    EXPECT_FALSE(kw::unpackWorld(nullptr, 0));
    EXPECT_FALSE(kw::unpackWorld(packed.data(), packed.size() - 1)) << "cut short";
    std::vector<unsigned char> flipped = packed;
    // An exclusive or with a value other than zero is sure to change the byte; writing a fixed
    // value might happen to match it.
    flipped[flipped.size() / 2] ^= 0x5a;
    EXPECT_FALSE(kw::unpackWorld(flipped.data(), flipped.size())) << "a byte changed";
    const std::vector<unsigned char> garbage(1000, 0x42);
    EXPECT_FALSE(kw::unpackWorld(garbage.data(), garbage.size()));

    // Whole and well compressed, but not a world: the grid is one cell short.
    kw::WorldSnapshot shortGrid = noiseWorld();
    // packWorld packs the short grid all the same, so it is up to unpackWorld to check the size.
    shortGrid.grid.pop_back();
    const std::vector<unsigned char> shortPacked = kw::packWorld(shortGrid);
    EXPECT_FALSE(kw::unpackWorld(shortPacked.data(), shortPacked.size()));
    // An entity no world can hold.
    kw::WorldSnapshot badEntity = noiseWorld();
    badEntity.entities.push_back(kw::Entity(300, 1, 1, kw::ENTITY_GLASS, 0));
    const std::vector<unsigned char> badPacked = kw::packWorld(badEntity);
    EXPECT_FALSE(kw::unpackWorld(badPacked.data(), badPacked.size()));
}

TEST(WorldTransfer, AGeneratedWorldTravelsAsItsSeedAndItsChanges) {
    kw::WorldSnapshot world = noiseWorld();
    // The list holds cell indices alone. The new values, 7 and 0, are read from the world that is
    // packed with it, so they must be in the grid before the call.
    const std::vector<uint32_t> changed = {static_cast<uint32_t>(kw::Terrain::cellIndex(10, 40, 20)),
                                           static_cast<uint32_t>(kw::Terrain::cellIndex(200, 0, 3))};
    world.grid[changed[0]] = 7;
    world.grid[changed[1]] = 0;
    const std::vector<unsigned char> packed = kw::packGeneratedWorld(kw::TERRAIN_NOISE, 1, changed, world);
    // The same kind of world takes over 100 KB when packed whole.
    EXPECT_LT(packed.size(), 1000u) << "a noise world with two changes";
    bool regenerated = false;
    const auto back = kw::unpackWorld(packed.data(), packed.size(), &regenerated);
    ASSERT_TRUE(back);
    EXPECT_TRUE(regenerated);
    EXPECT_TRUE(back->grid == world.grid);
    EXPECT_EQ(back->entities, world.entities);
    EXPECT_EQ(kw::encodeAnimals(back->animals), kw::encodeAnimals(world.animals));

    // A change that was not listed: the grid made here does not match its hash.
    kw::WorldSnapshot unlisted = world;
    // Flipping one bit makes the cell differ from the generated one whatever it holds.
    unlisted.grid[kw::Terrain::cellIndex(5, 5, 5)] ^= 1;
    const std::vector<unsigned char> wrong = kw::packGeneratedWorld(kw::TERRAIN_NOISE, 1, changed, unlisted);
    EXPECT_FALSE(kw::unpackWorld(wrong.data(), wrong.size(), &regenerated));
    // The flag was true from the call before, so unpackWorld itself cleared it: the terrain was
    // made here but came out different.
    EXPECT_FALSE(regenerated);
    // A source that reads a file, or none the game knows, is refused outright.
    for (int32_t source : {kw::TERRAIN_DEFAULT_FILE, 99}) {
        const std::vector<unsigned char> odd = kw::packGeneratedWorld(source, 1, {}, world);
        EXPECT_FALSE(kw::unpackWorld(odd.data(), odd.size(), &regenerated)) << source;
        // The flag came in false from the mismatch above and is true after this refusal, so a
        // caller can tell a grid that did not match from a pack turned down for its source.
        EXPECT_TRUE(regenerated) << source;
    }
}

}  // namespace
