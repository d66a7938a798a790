/*
 * Checks how animals are written to disk and what survives reading them back. A world's animals
 * are two files: a 32-bit count in .adescr and fixed records of 76 bytes in .animals. Some tests
 * go through the herd's save and load, others hand bytes straight to parseAnimals, so that the
 * count, the file length and single fields can be spoiled separately. The last test lets a herd
 * walk on a manual clock and saves it round after round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "Core/Random.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "World/AnimalFiles.h"
#include "World/AnimalHerd.h"
#include "World/Terrain.h"
#include "support/TestSupport.h"
#include "unit/world/WorldTestSupport.h"

using namespace kw;

namespace {

// Heading and target differ, and health is not 100, so a test can tell a value that was read back
// from one that loading resets. The name must fit its 32-byte field with the terminator, since
// strcpy does not check.
Animal record(float x, float y, float z, int32_t kind, const char* name) {
    Animal a;
    a.pos = Vec3(x, y, z);
    a.heading = 45.0f;
    a.targetHeading = 135.0f;
    a.fallSpeed = -0.5f;
    a.lastTurn = 1234;
    a.kind = kind;
    a.health = 50;
    std::strcpy(a.name, name);
    return a;
}

std::vector<unsigned char> bytesOf(const std::vector<Animal>& list) { return encodeAnimals(list); }

class AnimalFiles : public kwtest::ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
        camera = std::make_unique<Camera>(40.0f, Vec3(128.5f, 69.0f, 128.5f), Vec3(0, 0, 1), Vec3(0, 1, 0));
        manager = std::make_unique<AnimalHerd>(terrain.get(), &random, true);
    }
    // Count and records are passed separately so that they can disagree, as in a file that was cut
    // short.
    void writeWorld(int32_t count, const std::vector<unsigned char>& records) {
        writeBytes("W.adescr", kwtest::le32({count}));
        writeBytes("W.animals", records);
    }

    // Members are destroyed in reverse order, so the herd goes before the terrain and the random
    // source whose pointers it was given.
    GameRandom random{1};
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<AnimalHerd> manager;
};

}  // namespace

TEST(AnimalRecord, FieldsSitAtTheirOffsetsLittleEndian) {
    Animal a = record(1.0f, 2.0f, -2.0f, 1, "Laika");
    a.falling = 1;
    a.inView = 1;
    a.dying = 1;
    a.deathAngle = 0.5f;
    unsigned char b[ANIMAL_RECORD_BYTES];
    encodeAnimal(a, b);
    // Multi-byte values have their low byte first: 1234 is 0x04d2 and is stored as d2 04 00 00,
    // and 45.0 is 0x42340000 and is stored as 00 00 34 42. The three flags set above are the bytes
    // at 28, 70 and 71.
    const std::vector<std::pair<size_t, std::vector<unsigned char>>> expected = {
        {0, {0x00, 0x00, 0x80, 0x3f}},   // x 1.0
        {8, {0x00, 0x00, 0x00, 0xc0}},   // z -2.0
        {12, {0x00, 0x00, 0x34, 0x42}},  // heading 45
        {20, {0x00, 0x00, 0x00, 0xbf}},  // fallSpeed -0.5
        {24, {0xd2, 0x04, 0x00, 0x00}},  // lastTurn 1234
        {28, {0x01}},
        {32, {0x01, 0x00, 0x00, 0x00}},  // kind
        {36, {0x32, 0x00}},              // health 50
        {38, {'L', 'a', 'i', 'k', 'a', 0}},
        {70, {0x01, 0x01}},
        {72, {0x00, 0x00, 0x00, 0x3f}},  // deathAngle 0.5
    };
    // Only the listed bytes are compared. Gaps such as 29 to 31 are not looked at.
    for (const auto& [offset, bytes] : expected) {
        for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(b[offset + i], bytes[i]) << offset + i;
    }
}

TEST_F(AnimalFiles, SaveAndLoadGiveTheAnimalsAsNew) {
    Animal hurt = record(10.5f, 20.5f, 30.5f, 0, "Porky");
    hurt.dying = 1;
    hurt.deathAngle = 40.0f;
    hurt.falling = 1;
    manager->addAnimal(hurt);
    manager->addAnimal(record(200.25f, 5.5f, 0.0f, 1, "Keanu"));
    manager->save("W");
    EXPECT_EQ(readWholeFile("W.adescr", 100), kwtest::le32({2}));
    // Two records of 76 bytes.
    ASSERT_EQ(readWholeFile("W.animals", 1000).size(), 152u);

    // Loading into a second herd makes sure that nothing still in the first one's memory can pass
    // for loaded data.
    AnimalHerd loaded(terrain.get(), &random, true);
    loaded.load("W");
    ASSERT_EQ(loaded.count(), 2);
    const Animal& a = loaded.animalAt(0);
    EXPECT_EQ(a.pos, Vec3(10.5f, 20.5f, 30.5f));
    EXPECT_FLOAT_EQ(a.heading, 45.0f);
    // The target was saved as 135 but comes back equal to the heading, so a loaded animal does not
    // start by turning.
    EXPECT_FLOAT_EQ(a.targetHeading, 45.0f);
    EXPECT_FLOAT_EQ(a.fallSpeed, -0.5f);
    EXPECT_EQ(a.lastTurn, 1234u);
    EXPECT_EQ(a.kind, 0);
    EXPECT_STREQ(a.name, "Porky");
    // Health was 50 when saved. Loading gives full health and clears dying, falling and the death
    // angle, while the fall speed and the time of the last turn are kept.
    EXPECT_EQ(a.health, 100);
    EXPECT_EQ(a.dying, 0);
    EXPECT_EQ(a.falling, 0);
    EXPECT_FLOAT_EQ(a.deathAngle, 0.0f);
    EXPECT_STREQ(loaded.animalAt(1).name, "Keanu");
    EXPECT_EQ(loaded.animalAt(1).kind, 1);
}

TEST_F(AnimalFiles, CountIsNeverTrusted) {
    const auto three = bytesOf({record(1, 1, 1, 0, "A"), record(2, 2, 2, 1, "B"), record(3, 3, 3, 0, "C")});
    struct Case {
        int32_t count;
        size_t fileBytes;
        size_t expect;
    };
    // The smaller of the count and the whole records in the file decides. 228 bytes are three
    // records, 200 hold two with 48 bytes left over, and 75 are one byte short of the first. A
    // negative count gives none. The largest count times 76 would not fit 32 bits, yet it must
    // still give the two records in 152 bytes.
    for (const Case& c : {Case{-1, 228, 0}, Case{0, 228, 0}, Case{2, 228, 2}, Case{1000000, 228, 3}, Case{3, 200, 2},
                          Case{3, 75, 0}, Case{std::numeric_limits<int32_t>::max(), 152, 2}}) {
        SCOPED_TRACE(c.count);
        SCOPED_TRACE(c.fileBytes);
        const auto descr = kwtest::le32({c.count});
        auto list = parseAnimals(descr.data(), descr.size(), three.data(), c.fileBytes);
        ASSERT_EQ(list.size(), c.expect);
        // The x values 1, 2, 3 show that records are taken from the start and in order.
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].pos.x, float(i + 1));
    }
    // Three bytes are too few for the 32-bit count, so the list is empty although three whole
    // records follow.
    const unsigned char shortDescr[3] = {5, 0, 0};
    EXPECT_TRUE(parseAnimals(shortDescr, 3, three.data(), three.size()).empty());
}

TEST_F(AnimalFiles, ShortFileAddsOnlyItsWholeRecords) {
    auto bytes = bytesOf({record(5, 6, 7, 1, "Brian"), record(8, 9, 10, 0, "Piggy")});
    // Keeps the first record and 30 bytes of the second, while the count claims four.
    bytes.resize(ANIMAL_RECORD_BYTES + 30);
    writeWorld(4, bytes);
    manager->load("W");
    ASSERT_EQ(manager->count(), 1);
    EXPECT_EQ(manager->animalAt(0).pos, Vec3(5, 6, 7));
}

TEST_F(AnimalFiles, RecordsTheGameCannotHoldAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        // Receives the animal, a NaN and an infinity. The lambdas capture nothing, as a plain
        // function pointer requires, so the two special values come in as arguments.
        void (*spoil)(Animal&, float, float);
        bool kept;
    };
    // For x and z the cell decides: -0.99 truncates to cell 0 and is kept, -1.0 is cell -1 and is
    // dropped. For y any value below 0 is dropped, even -0.5, and the upper limit lies between
    // 65.9 and 66. Health does not decide, because loading resets it.
    const Case cases[] = {
        {"kind 2", [](Animal& a, float, float) { a.kind = 2; }, false},
        {"kind -1", [](Animal& a, float, float) { a.kind = -1; }, false},
        {"NaN heading", [](Animal& a, float n, float) { a.heading = n; }, false},
        {"NaN target", [](Animal& a, float n, float) { a.targetHeading = n; }, false},
        {"infinite fall", [](Animal& a, float, float i) { a.fallSpeed = -i; }, false},
        {"NaN death angle", [](Animal& a, float n, float) { a.deathAngle = n; }, false},
        {"infinite y", [](Animal& a, float, float i) { a.pos.y = i; }, false},
        {"x 256", [](Animal& a, float, float) { a.pos.x = 256.0f; }, false},
        {"x -1 (cell -1)", [](Animal& a, float, float) { a.pos.x = -1.0f; }, false},
        {"z -1.5", [](Animal& a, float, float) { a.pos.z = -1.5f; }, false},
        {"x -0.01 (cell 0)", [](Animal& a, float, float) { a.pos.x = -0.01f; }, true},
        {"z -0.99 (cell 0)", [](Animal& a, float, float) { a.pos.z = -0.99f; }, true},
        {"z 256", [](Animal& a, float, float) { a.pos.z = 256.0f; }, false},
        {"y 66", [](Animal& a, float, float) { a.pos.y = 66.0f; }, false},
        {"y below 0", [](Animal& a, float, float) { a.pos.y = -0.5f; }, false},
        {"y 65.9 (above the grid, dropping in)", [](Animal& a, float, float) { a.pos.y = 65.9f; }, true},
        {"corner 0, 0, 0", [](Animal& a, float, float) { a.pos = Vec3(0, 0, 0); }, true},
        {"x, z 255.9", [](Animal& a, float, float) { a.pos.x = a.pos.z = 255.9f; }, true},
        {"negative health", [](Animal& a, float, float) { a.health = -300; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animal bad = record(50, 20, 50, 1, "Bad");
        c.spoil(bad, nan, inf);
        // The spoiled record stands between two good ones, so finding Fine last shows that a bad
        // record is skipped and does not end the reading.
        const auto bytes = bytesOf({record(1, 2, 3, 0, "Good"), bad, record(4, 5, 6, 1, "Fine")});
        const auto descr = kwtest::le32({3});
        auto list = parseAnimals(descr.data(), descr.size(), bytes.data(), bytes.size());
        ASSERT_EQ(list.size(), c.kept ? 3u : 2u);
        EXPECT_STREQ(list.back().name, "Fine");
    }
}

TEST_F(AnimalFiles, LongNameIsCutToThirtyOneCharacters) {
    auto bytes = bytesOf({record(1, 2, 3, 0, "x")});
    // Fills bytes 38 to 69, the whole name field, and stops just before the flags at 70. The
    // reader has to end the string itself, which leaves 31 characters.
    std::memset(bytes.data() + 38, 'N', 32);  // no terminator anywhere in the field
    const auto descr = kwtest::le32({1});
    auto list = parseAnimals(descr.data(), descr.size(), bytes.data(), bytes.size());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::string(list[0].name), std::string(31, 'N'));
}

TEST_F(AnimalFiles, AtMost256AnimalsAreLoaded) {
    std::vector<Animal> many(300, record(7, 8, 9, 1, "Leon"));
    // Count and file agree on 300, so only the herd's own limit can bring the number down to 256.
    writeWorld(300, bytesOf(many));
    manager->load("W");
    EXPECT_EQ(manager->count(), 256);
}

TEST_F(AnimalFiles, MissingFileLeavesTheAnimalsInPlace) {
    manager->addAnimal(record(1, 2, 3, 0, "Stay"));
    // Only the records are written. Without the count file, load must not clear the herd first.
    writeBytes("W.animals", bytesOf({record(5, 6, 7, 1, "New")}));
    manager->load("W");
    ASSERT_EQ(manager->count(), 1);
    EXPECT_STREQ(manager->animalAt(0).name, "Stay");
}

TEST_F(AnimalFiles, AnimalsOffNeitherReadNorWrite) {
    // The files are complete and valid, so a count of 0 after load can only come from the animals
    // being off.
    writeWorld(1, bytesOf({record(5, 6, 7, 1, "New")}));
    manager = std::make_unique<AnimalHerd>(terrain.get(), &random, false);
    manager->load("W");
    EXPECT_EQ(manager->count(), 0);
    manager->addAnimal(record(1, 2, 3, 0, "Spawned"));  // the item still spawns them
    manager->save("X");
    EXPECT_FALSE(fileExists("X.adescr"));
    EXPECT_FALSE(fileExists("X.animals"));
}

// Animals left to walk for a long time on small floors, some of them at the
// world's edges, are saved again and again; every save loads back whole.
// Cells are found by truncation toward zero, so an animal may stand a little
// below x or z = 0 and still be inside the world.
TEST_F(AnimalFiles, AnimalsThatWalkedAnywhereLoadBackUnchanged) {
    struct Floor {
        int32_t x0, z0, size;
    };
    // Floors that start at 0 or end at 256 touch the world's edges: 250 + 6 and 244 + 12 both
    // reach 256. The last floor lies well inside.
    const Floor floors[] = {{0, 0, 6}, {250, 250, 6}, {0, 120, 10}, {248, 0, 8}, {100, 244, 12}, {60, 60, 4}};
    for (const Floor& f : floors)
        for (int32_t x = f.x0; x < f.x0 + f.size; ++x)
            for (int32_t z = f.z0; z < f.z0 + f.size; ++z) terrain->setBlock(x, 10, z, 1);
    useManualClock(1000);
    for (const Floor& f : floors) {
        // One animal in each corner of the floor: n % 2 picks the x side and also the kind, n / 2
        // the z side. On the first floor the corners are at 0.5 and 5.5. Height 11.5 is the
        // resting height on a block at y 10.
        for (int32_t n = 0; n < 4; ++n) {
            Animal a(static_cast<float>(f.x0) + 0.5f + static_cast<float>(n % 2) * (f.size - 1), 11.5f,
                     static_cast<float>(f.z0) + 0.5f + static_cast<float>(n / 2) * (f.size - 1), n % 2, random);
            manager->addAnimal(a);
        }
    }
    float lowest = 1.0f, highest = 0.0f;
    for (int round = 0; round < 40; ++round) {
        // 500 steps of 12 ms are six seconds a round and four minutes in all, enough for many
        // changes of direction. The clock moves before each update so that ticks() agrees with the
        // elapsed time passed in.
        for (int step = 0; step < 500; ++step) {
            advanceManualClock(12);
            manager->update(12, ticks());
        }
        for (int32_t i = 0; i < manager->count(); ++i) {
            lowest = std::min({lowest, manager->animalAt(i).pos.x, manager->animalAt(i).pos.z});
            highest = std::max({highest, manager->animalAt(i).pos.x, manager->animalAt(i).pos.z});
        }
        ASSERT_TRUE(manager->save("W"));
        AnimalHerd loaded(terrain.get(), &random, true);
        loaded.load("W");
        ASSERT_EQ(loaded.count(), manager->count()) << "round " << round;
        for (int32_t i = 0; i < manager->count(); ++i) {
            // Exact comparison is right here: the floats are stored bit for bit, and nothing
            // updates either herd between save and load.
            EXPECT_EQ(loaded.animalAt(i).pos, manager->animalAt(i).pos) << "round " << round << " animal " << i;
        }
    }
    // The walk did reach past both edges' first cells.
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(highest, 255.5f);
    // The clock source is shared by the whole program, so it is put back for the tests that
    // follow.
    setClockSource(nullptr);
}
