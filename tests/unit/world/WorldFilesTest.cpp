/*
 * Checks that a world survives the trip to disk and back, and that damaged, short or missing files
 * give a defined result. A world name is the grid file itself, while its entity count, entity
 * records and spawn position sit beside it under suffixes. Some tests save through Terrain and
 * read the raw bytes or load them into a second terrain; others write bytes by hand, so the
 * loaders are tested apart from the savers. The slot tests then cover how file names map to
 * numbers, which slots count as taken and what deleting a world removes. The last group feeds the
 * parsers memory buffers directly, without touching the disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>

#include "Core/Files.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"
#include "World/WorldSlots.h"
#include "WorldTestSupport.h"
#include "support/TestSupport.h"

using namespace kw;
using kwtest::le32;
using kwtest::makeTerrain;
using Bytes = std::vector<unsigned char>;

namespace {

// The tests use bare relative names, and one compares the whole listing of "." with its own files,
// so each has to start with an empty scratch directory as the current one.
class WorldFiles : public kwtest::ScratchDirTest {};

// Builds the contents of a .entities file: 20 bytes per entity, five int32 fields in the order x,
// y, z, type, dir. The count is not in here, as it belongs to the separate .edescr file, which
// lets a case make the two disagree.
Bytes records(std::initializer_list<Entity> list) {
    Bytes out;
    for (const Entity& e : list) {
        Bytes r = le32({e.x, e.y, e.z, e.type, e.dir});
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(WorldFiles, RoundTrip) {
    auto t = makeTerrain(TERRAIN_NOISE, 31337);
    t->setBlock(0, 63, 0, BLOCK_FENCE);
    t->setBlock(255, 63, 255, 64);
    // The first and last entries share cell (1, 2, 3) but differ in direction, so both are
    // accepted. The loaded list is compared as a vector, so the order of adding has to survive
    // too.
    const std::vector<Entity> list = {
        Entity(1, 2, 3, ENTITY_RAIL, FACE_TOP), Entity(255, 63, 255, ENTITY_DOOR_B_OPEN, FACE_NEG_X),
        Entity(0, 0, 0, ENTITY_LIGHT, FACE_POS_Z), Entity(1, 2, 3, ENTITY_LIGHT, FACE_POS_X)};
    for (const Entity& e : list) ASSERT_TRUE(t->addEntity(e));
    t->saveBlocks("World7.dump");
    t->saveEntities("World7.dump");
    saveSpawnPos("World7.dump", Vec3(128.9f, 40.2f, -0.7f));

    auto u = makeTerrain(TERRAIN_EMPTY);
    u->loadBlocks("World7.dump");
    u->loadEntities("World7.dump");
    EXPECT_EQ(std::memcmp(u->rawBlocks(), t->rawBlocks(), TERRAIN_CELLS), 0);
    EXPECT_EQ(u->allEntities(), list);
    // The grid file holds one byte per cell and nothing about roofs, so loading must work the
    // roofs out again from the cells. Steps of 3 and 2 sample the grid to keep the loop short.
    for (int x = 0; x < 256; x += 3)
        for (int z = 0; z < 256; z += 3)
            for (int y = 0; y < 64; y += 2) ASSERT_EQ(u->isUnderRoof(x, y, z), t->isUnderRoof(x, y, z));

    BlockPos spawn(-1, -1, -1);
    EXPECT_TRUE(loadSpawnPos("World7.dump", spawn));
    EXPECT_EQ(spawn, BlockPos(128, 40, 0));  // truncated toward zero
}

TEST_F(WorldFiles, BytesAreLittleEndian) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    t->addEntity(Entity(1, 2, 3, ENTITY_RAIL, FACE_BOTTOM));
    t->addEntity(Entity(258, 1, 1, ENTITY_GLASS, FACE_TOP));  // stored as given; only loading checks
    t->saveEntities("w");
    saveSpawnPos("w", Vec3(-2.5f, 70000.0f, 3.0f));
    EXPECT_EQ(readWholeFile("w.edescr", 100), Bytes({2, 0, 0, 0}));
    // 258 is 0x102, so its low byte comes first: 2, 1, 0, 0. The fourth and fifth fields pin the
    // numbers behind the names as well: a rail is stored as 5 and FACE_BOTTOM as 4, so renumbering
    // either constant would break existing files.
    EXPECT_EQ(readWholeFile("w.entities", 100), Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 4, 0, 0, 0,
                                                       2, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0}));
    // -2.5 is cut to -2, which is fe ff ff ff in two's complement. 70000 is 0x00011170, giving 70
    // 11 01 00, and shows that saving does not clamp y to the height of the world.
    EXPECT_EQ(readWholeFile("w.spawnpos", 100), Bytes({0xfe, 0xff, 0xff, 0xff, 0x70, 0x11, 0x01, 0x00, 3, 0, 0, 0}));
}

TEST_F(WorldFiles, EmptyEntityListRoundTrips) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    t->saveEntities("World1.dump");
    EXPECT_EQ(readWholeFile("World1.dump.edescr", 100), Bytes({0, 0, 0, 0}));
    EXPECT_TRUE(fileExists("World1.dump.entities"));
    EXPECT_TRUE(readWholeFile("World1.dump.entities", 100).empty());
    auto u = makeTerrain(TERRAIN_EMPTY);
    // An entity already in the list shows that loading a count of 0 replaces the list instead of
    // adding to it.
    u->addEntity(Entity(1, 1, 1, ENTITY_GLASS, 0));
    u->loadEntities("World1.dump");
    EXPECT_FALSE(u->hasEntities());
}

TEST_F(WorldFiles, HandMadeEntityFiles) {
    const Entity a(1, 2, 3, ENTITY_GLASS, FACE_TOP);
    const Entity b(4, 5, 6, ENTITY_DOOR_A_OPEN, FACE_NEG_Z);
    const Entity kept(9, 9, 9, ENTITY_RAIL, FACE_TOP);  // in the list before loading
    struct Case {
        const char* what;
        std::optional<Bytes> edescr, entities;
        std::vector<Entity> expected;
    };
    // Both files must exist, or the old list stays; once both are there the list is replaced, even
    // by nothing. The number of records read is the smaller of the count and the whole records
    // present: 47 bytes with a count of 3 give 47 / 20 = 2, and 39 bytes with a count of 2 give 1.
    // A record with a bad type, direction or position is dropped alone, and the good ones around
    // it still load. Duplicates are judged by cell and direction, not by type.
    const Case cases[] = {
        {"both missing keeps the list", std::nullopt, std::nullopt, {kept}},
        {"count file missing keeps the list", std::nullopt, records({a}), {kept}},
        {"record file missing keeps the list", le32({1}), std::nullopt, {kept}},
        {"count 0", le32({0}), Bytes(), {}},
        {"count file short", Bytes({1, 0}), records({a}), {}},
        {"count file longer than four bytes", concat(le32({1}), le32({7})), records({a, b}), {a}},
        {"negative count", le32({-5}), records({a, b}), {}},
        {"count below the records", le32({1}), records({a, b}), {a}},
        {"count above the whole records", le32({3}), concat(records({a, b}), Bytes(7, 0xab)), {a, b}},
        {"huge count", le32({INT_MAX}), records({a}), {a}},
        {"count truncates into the record", le32({2}), Bytes(39, 0), {Entity(0, 0, 0, 0, 0)}},
        {"same cell and dir: first wins",
         le32({3}),
         records({a, Entity(1, 2, 3, ENTITY_LIGHT, FACE_TOP), Entity(1, 2, 3, ENTITY_LIGHT, FACE_BOTTOM)}),
         {a, Entity(1, 2, 3, ENTITY_LIGHT, FACE_BOTTOM)}},
        {"bad types dropped",
         le32({5}),
         records({Entity(0, 0, 0, 10, 0), Entity(0, 0, 1, -1, 0), Entity(0, 0, 2, ENTITY_ANY, 0),
                  Entity(0, 0, 3, INT_MIN, 0), b}),
         {b}},
        {"bad dirs dropped",
         le32({4}),
         records({Entity(0, 0, 0, 1, 6), Entity(0, 0, 1, 1, -1), Entity(0, 0, 2, 1, ENTITY_ANY), a}),
         {a}},
        {"positions outside dropped",
         le32({7}),
         records({Entity(256, 0, 0, 2, 0), Entity(-1, 0, 0, 2, 0), Entity(0, 64, 0, 2, 0), Entity(0, -1, 0, 2, 0),
                  Entity(0, 0, 256, 2, 0), Entity(INT_MAX, INT_MIN, 0, 2, 0), Entity(255, 63, 255, 2, 0)}),
         {Entity(255, 63, 255, 2, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files go first, so that a case without one really finds it missing and not left
        // over from the case before.
        removeFile("w.edescr");
        removeFile("w.entities");
        if (c.edescr) writeBytes("w.edescr", *c.edescr);
        if (c.entities) writeBytes("w.entities", *c.entities);
        auto t = makeTerrain(TERRAIN_EMPTY);
        t->addEntity(kept);
        t->loadEntities("w");
        EXPECT_EQ(t->allEntities(), c.expected);
    }
}

TEST_F(WorldFiles, HandMadeSpawnFiles) {
    struct Case {
        const char* what;
        std::optional<Bytes> file;
        bool used;
        BlockPos expected;
    };
    // Whole fields are stored in order as far as the file reaches, even when the result is false:
    // six bytes set x to 7 and leave y and z alone. A y of -1 marks the position as unusable,
    // while other negative values pass. Callers must therefore go by the return value and not by
    // whether the position changed.
    const Case cases[] = {
        {"missing", std::nullopt, false, {-1, -1, -1}},
        {"whole", le32({10, 40, 20}), true, {10, 40, 20}},
        {"y is -1", le32({10, -1, 10}), false, {10, -1, 10}},
        {"negative but not -1", le32({-2, 5, 0}), true, {-2, 5, 0}},
        {"empty", Bytes(), false, {-1, -1, -1}},
        {"two fields", le32({10, 40}), false, {10, 40, -1}},
        {"a field and a half", Bytes({7, 0, 0, 0, 9, 9}), false, {7, -1, -1}},
        {"longer", concat(le32({1, 2, 3}), le32({4})), true, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeFile("w.spawnpos");
        if (c.file) writeBytes("w.spawnpos", *c.file);
        BlockPos spawn(-1, -1, -1);
        EXPECT_EQ(loadSpawnPos("w", spawn), c.used);
        EXPECT_EQ(spawn, c.expected);
    }
}

TEST_F(WorldFiles, GridFileReadsAtMostTheGrid) {
    // One byte more than the grid holds. The first cell must get 9 and the last one 3, so the
    // extra 77 has to be left unread.
    Bytes oversized(TERRAIN_CELLS + 1, 3);
    oversized[0] = 9;
    oversized[TERRAIN_CELLS] = 77;
    writeBytes("big.dump", oversized);
    auto t = makeTerrain(TERRAIN_FLAT);
    t->loadBlocks("big.dump");
    EXPECT_EQ(t->getBlock(0, 0, 0), 9);
    EXPECT_EQ(t->getBlock(255, 63, 255), 3);
    // Cell y = 63 above it was filled from the file, so the roof data follows the loaded cells.
    EXPECT_TRUE(t->isUnderRoof(255, 62, 255));

    // A short file fills only the start; the rest keeps its cells.
    writeBytes("short.dump", Bytes({5, 6, 7}));
    auto u = makeTerrain(TERRAIN_FLAT);
    u->loadBlocks("short.dump");
    EXPECT_EQ(u->getBlock(0, 0, 0), 5);
    // The third byte lands at z = 2, so z runs fastest in the file.
    EXPECT_EQ(u->getBlock(0, 0, 2), 7);
    EXPECT_EQ(u->getBlock(0, 0, 3), 1);
    EXPECT_EQ(u->getBlock(0, 2, 0), 0);

    auto v = makeTerrain(TERRAIN_FLAT);
    v->loadBlocks("missing.dump");
    EXPECT_EQ(kwtest::gridHash(*v), kwtest::gridHash(*makeTerrain(TERRAIN_FLAT)));
}

TEST_F(WorldFiles, DefaultWorldIsLoadedBySourceOne) {
    // Has to be built before the save below creates terrain.dump; without that file this source
    // gives an empty world.
    auto missing = makeTerrain(TERRAIN_DEFAULT_FILE);
    EXPECT_EQ(kwtest::gridHash(*missing), kwtest::gridHash(*makeTerrain(TERRAIN_EMPTY)));
    auto flat = makeTerrain(TERRAIN_FLAT);
    flat->setBlock(3, 40, 3, 22);
    flat->saveBlocks();
    EXPECT_TRUE(fileExists("terrain.dump"));
    auto loaded = makeTerrain(TERRAIN_DEFAULT_FILE);
    EXPECT_EQ(loaded->getBlock(3, 40, 3), 22);
    EXPECT_TRUE(loaded->isUnderRoof(3, 30, 3));
    EXPECT_EQ(kwtest::gridHash(*loaded), kwtest::gridHash(*flat));
}

TEST_F(WorldFiles, SlotNumbering) {
    EXPECT_EQ(worldFileName(7), "World7.dump");
    EXPECT_EQ(worldFileName(64), "World64.dump");
    EXPECT_EQ(countWorlds(), 0);
    EXPECT_EQ(firstFreeSlot(), 1);
    // Only slots 1 and 3 count. Numbers 0 and 65 lie outside the range and a spawn file alone is
    // no world, so slot 2 is the first free one. An empty grid file is enough to take a slot.
    writeBytes("World1.dump", Bytes());
    writeBytes("World3.dump", Bytes());
    writeBytes("World0.dump", Bytes());
    writeBytes("World65.dump", Bytes());
    writeBytes("World2.dump.spawnpos", Bytes());
    EXPECT_EQ(countWorlds(), 2);
    EXPECT_EQ(firstFreeSlot(), 2);
    for (int n = 1; n <= 64; ++n) writeBytes(worldFileName(n), Bytes());
    EXPECT_EQ(countWorlds(), 64);
    // With every slot taken the answer is the last slot, so the result alone does not tell a full
    // set from one where only 64 is free.
    EXPECT_EQ(firstFreeSlot(), 64);
}

// World30.dump and World3.dumpster begin like the deleted world's names, so a removal by prefix
// would take them too.
TEST_F(WorldFiles, DeleteWorldRemovesItsFilesOnly) {
    const char* suffixes[] = {"", ".spawnpos", ".entities", ".edescr", ".adescr"};  // no .animals
    for (const char* s : suffixes) {
        writeBytes(std::string("World3.dump") + s, Bytes(1, 1));
        writeBytes(std::string("World30.dump") + s, Bytes(1, 1));
    }
    writeBytes("World3.dumpster", Bytes(1, 1));
    deleteWorld("World3.dump");
    for (const char* s : suffixes) {
        EXPECT_FALSE(fileExists((std::string("World3.dump") + s).c_str())) << s;
        EXPECT_TRUE(fileExists((std::string("World30.dump") + s).c_str())) << s;
    }
    EXPECT_TRUE(fileExists("World3.dumpster"));
    EXPECT_EQ(countWorlds(), 1);
}

TEST(WorldFileParsers, NullAndEmptyInputs) {
    EXPECT_TRUE(parseEntities(nullptr, 0, nullptr, 0).empty());
    const Bytes count = le32({5});
    // The count promises five records but there are no bytes for them, so the size of the data
    // wins.
    EXPECT_TRUE(parseEntities(count.data(), count.size(), nullptr, 0).empty());
    // Three bytes are too few for an int32, which reads as a count of 0.
    EXPECT_EQ(parseEntityCount(count.data(), 3), 0);
    BlockPos p(-1, -1, -1);
    EXPECT_FALSE(parseSpawnPos(nullptr, 0, p));
    EXPECT_EQ(p, BlockPos(-1, -1, -1));
    const Bytes v = le32({INT_MIN, INT_MAX, -1});
    EXPECT_EQ(decodeInt32(v.data()), INT_MIN);
    EXPECT_EQ(decodeInt32(v.data() + 4), INT_MAX);
    EXPECT_EQ(decodeInt32(v.data() + 8), -1);
}

TEST(SlotNames, OnlyTheNamesOfSlotsOneToSixtyFourHaveANumber) {
    // A name must match exactly what worldFileName produces. World07.dump would otherwise be a
    // second name for slot 7, and 4294967299 is 2^32 + 3, which would wrap to slot 3 in 32 bits.
    const struct {
        const char* name;
        int32_t slot;
    } cases[] = {
        {"World1.dump", 1},           {"World9.dump", 9},    {"World10.dump", 10},  {"World64.dump", 64},
        {"World0.dump", -1},          {"World65.dump", -1},  {"World100.dump", -1}, {"World07.dump", -1},
        {"World-3.dump", -1},         {"World+3.dump", -1},  {"World 3.dump", -1},  {"World3.dump.tmp", -1},
        {".World3.dump.tmp-42", -1},  {"World3.dumpx", -1},  {"World.dump", -1},    {"world3.dump", -1},
        {"World3.DUMP", -1},          {"./World3.dump", -1}, {"terrain.dump", -1},  {"", -1},
        {"World4294967299.dump", -1}, {"World3", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(parseSlotNumber(c.name), c.slot) << c.name;
    for (int32_t n = 1; n <= MAX_WORLD_SLOTS; ++n) EXPECT_EQ(parseSlotNumber(worldFileName(n)), n);
}

TEST_F(WorldFiles, SavesLeaveNoTemporaryFileAndReportSuccess) {
    auto t = makeTerrain(TERRAIN_FLAT);
    t->addEntity(Entity(1, 2, 3, ENTITY_RAIL, FACE_TOP));
    EXPECT_TRUE(t->saveBlocks("World2.dump"));
    EXPECT_TRUE(t->saveEntities("World2.dump"));
    EXPECT_TRUE(saveSpawnPos("World2.dump", Vec3(1, 2, 3)));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before the exact comparison,
    // where a leftover temporary file would show as an extra entry.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>(
                         {"World2.dump", "World2.dump.edescr", "World2.dump.entities", "World2.dump.spawnpos"}));
    EXPECT_EQ(countWorlds(), 1);
    // Into a directory that does not exist: nothing written, failure reported.
    EXPECT_FALSE(t->saveBlocks("gone/World2.dump"));
    EXPECT_FALSE(saveSpawnPos("gone/World2.dump", Vec3(1, 2, 3)));
}
