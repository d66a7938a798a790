/*
 * Builds worlds from each terrain source and checks their cells against tables, against rules
 * worked out again per cell, or by a hash of the whole grid. Column filling and tree planting are
 * also called directly on an empty terrain, with a GameRandom passed in so that the draws can be
 * controlled. The noise functions below them are tested on their own with fixed seeds. Several
 * tests compare whole noise worlds, within one process and between two, because the same seed has
 * to give the same grid.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "Core/Random.h"
#include "World/Noise.h"
#include "World/Terrain.h"
#include "WorldTestSupport.h"

using namespace kw;
using kwtest::gridHash;
using kwtest::makeTerrain;

namespace {

constexpr int32_t GOLDEN_SEED = 1723797527;

struct CellCase {
    int32_t source;
    int x, y, z;
    uint8_t value;
};

int countValue(const Terrain& t, uint8_t v) {
    int n = 0;
    for (size_t i = 0; i < TERRAIN_CELLS; ++i) n += t.rawBlocks()[i] == v;
    return n;
}

}  // namespace

TEST(Generators, CellTable) {
    // The sphere is centred on (128, 32, 128). The pyramid is a hollow shell over x and z from 128
    // to 191: a column has its 13 at a height equal to its distance from the nearest edge. At x
    // 140, z 150 that distance is 12, so y 12 is filled and y 11 is empty. The layers y 0 and 1
    // are floor.
    const CellCase cases[] = {
        {TERRAIN_FLAT, 0, 0, 0, 1},          {TERRAIN_FLAT, 255, 1, 255, 1},      {TERRAIN_FLAT, 7, 2, 7, 0},
        {TERRAIN_SPHERE, 128, 0, 128, 1},    {TERRAIN_SPHERE, 0, 0, 255, 1},      {TERRAIN_SPHERE, 128, 31, 128, 0},
        {TERRAIN_SPHERE, 98, 32, 128, 0},   // distance exactly 30
        {TERRAIN_SPHERE, 97, 32, 128, 16},  // distance 31, band 8
        {TERRAIN_SPHERE, 96, 32, 128, 0},   // distance exactly 32
        {TERRAIN_SPHERE, 128, 62, 128, 0},  // distance exactly 30, straight up
        {TERRAIN_SPHERE, 128, 63, 128, 5},  // distance 31, band 15
        {TERRAIN_SPHERE, 128, 1, 128, 1},   // distance 31, band 0
        {TERRAIN_SPHERE, 128, 32, 97, 16},   {TERRAIN_SPHERE, 159, 32, 128, 16},  {TERRAIN_PYRAMID, 159, 31, 159, 13},
        {TERRAIN_PYRAMID, 159, 31, 160, 13}, {TERRAIN_PYRAMID, 160, 31, 159, 13}, {TERRAIN_PYRAMID, 160, 31, 160, 13},
        {TERRAIN_PYRAMID, 159, 32, 159, 0},  {TERRAIN_PYRAMID, 128, 5, 128, 0},   {TERRAIN_PYRAMID, 128, 0, 128, 13},
        {TERRAIN_PYRAMID, 140, 12, 150, 13}, {TERRAIN_PYRAMID, 140, 11, 150, 0},  {TERRAIN_PYRAMID, 140, 2, 140, 0},
        {TERRAIN_PYRAMID, 0, 1, 0, 13},      {TERRAIN_PYRAMID, 0, 2, 0, 0},       {TERRAIN_PYRAMID, 192, 2, 150, 0},
        {TERRAIN_PYRAMID, 191, 0, 191, 13},  {TERRAIN_PYRAMID, 191, 1, 191, 13},
    };
    int32_t current = -1;
    std::unique_ptr<Terrain> t;
    for (const CellCase& c : cases) {
        // A terrain is built only when the source changes, so rows of one source should stay
        // together to avoid building it again.
        if (c.source != current) {
            t = makeTerrain(c.source, 1);
            current = c.source;
        }
        EXPECT_EQ(int(t->getBlock(c.x, c.y, c.z)), int(c.value))
            << "source " << c.source << " at " << c.x << "," << c.y << "," << c.z;
    }
}

TEST(Generators, FlatIsExactlyTwoLayers) {
    auto t = makeTerrain(TERRAIN_FLAT);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 64; ++y)
            for (int z = 0; z < 256; ++z) ASSERT_EQ(t->getBlock(x, y, z), y < 2 ? 1 : 0);
}

TEST(Generators, EmptySourceClearsEverything) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    EXPECT_EQ(countValue(*t, 0), int(TERRAIN_CELLS));
    EXPECT_FALSE(t->hasEntities());
}

TEST(Generators, SphereShellIsStrictAndBanded) {
    auto t = makeTerrain(TERRAIN_SPHERE);
    // y starts at 1 because the bottom layer is floor and does not follow the shell rule.
    for (int x = 0; x < 256; ++x)
        for (int y = 1; y < 64; ++y)
            for (int z = 0; z < 256; ++z) {
                // Comparing squares keeps the test in whole numbers, with no rounding at the
                // limits. At y 32 and z 128, x 98 gives 900 and is empty, while x 97 gives 961 and
                // is filled. The band is y / 4, from 0 to 15.
                int d2 = (x - 128) * (x - 128) + (y - 32) * (y - 32) + (z - 128) * (z - 128);
                uint8_t expected = d2 > 900 && d2 < 1024 ? SPHERE_BANDS[y / 4] + 1 : 0;
                ASSERT_EQ(t->getBlock(x, y, z), expected) << x << "," << y << "," << z;
            }
}

TEST(Generators, PyramidOutsideItsSquareIsPlain) {
    auto t = makeTerrain(TERRAIN_PYRAMID);
    for (int x = 0; x < 256; ++x)
        for (int z = 0; z < 256; ++z) {
            bool inSquare = x >= 128 && x < 192 && z >= 128 && z < 192;
            // Columns inside the square skip this loop, as the pyramid may fill them, but the two
            // floor layers below are checked for them too.
            for (int y = 2; y < 64 && !inSquare; ++y) {
                ASSERT_EQ(t->getBlock(x, y, z), 0) << x << "," << y << "," << z;
            }
            ASSERT_EQ(t->getBlock(x, 0, z), 13);
            ASSERT_EQ(t->getBlock(x, 1, z), 13);
        }
}

TEST(Generators, RandomColumnsAre32To36CellsOfCubes) {
    auto t = makeTerrain(TERRAIN_RANDOM, 5);
    // Both start outside the possible range, so the first column replaces them. The checks at the
    // end then show that the shortest and the tallest height really occur.
    int shortest = 99, tallest = 0;
    for (int x = 0; x < 256; ++x)
        for (int z = 0; z < 256; ++z) {
            int n = 0;
            while (n < 64 && t->getBlock(x, n, z) != 0) {
                ASSERT_LE(t->getBlock(x, n, z), 64);
                ++n;
            }
            // Everything above the first empty cell must be empty as well, so n is the full height
            // and no column has a gap.
            for (int y = n; y < 64; ++y) ASSERT_EQ(t->getBlock(x, y, z), 0);
            ASSERT_GE(n, 32);
            ASSERT_LE(n, 36);
            shortest = std::min(shortest, n);
            tallest = std::max(tallest, n);
        }
    EXPECT_EQ(shortest, 32);
    EXPECT_EQ(tallest, 36);
}

TEST(Generators, RandomColumnsIgnoreTheTerrainSeed) {
    // Seeded from the clock: two seeds within the same second give the same world.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::time_t before = std::time(nullptr);
        auto a = makeTerrain(TERRAIN_RANDOM, 5);
        auto b = makeTerrain(TERRAIN_RANDOM, 6);
        // If the second changed while building, the two worlds may have had different clock seeds
        // and the comparison would mean nothing. The attempt is repeated, up to three in all, and
        // then the test is skipped instead of failed.
        if (std::time(nullptr) != before) continue;
        EXPECT_EQ(gridHash(*a), gridHash(*b));
        return;
    }
    GTEST_SKIP() << "the clock kept turning over a second";
}

TEST(Generators, ShortRandomColumns) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    GameRandom random;
    t->generateRandom(false, random);
    // A step of 3 samples 86 columns along each axis. The false argument gives columns of 1 to 5
    // cells, not the 32 to 36 of the random source.
    for (int x = 0; x < 256; x += 3)
        for (int z = 0; z < 256; z += 3) {
            int n = 0;
            while (t->getBlock(x, n, z) != 0) ++n;
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 5);
        }
}

TEST(Generators, NoiseGoldenWorld) {
    auto t = makeTerrain(TERRAIN_NOISE, GOLDEN_SEED);
    // Pins every cell of one noise world, so any change to the generation alters the hash. The
    // failure message prints the new value in hexadecimal.
    EXPECT_EQ(gridHash(*t), 0x4998cf32676f9b3aull) << std::hex << gridHash(*t);
}

TEST(Generators, NoiseSameSeedSameWorldAcrossRuns) {
    // Each side builds the first noise world of its own process.
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto t = makeTerrain(TERRAIN_NOISE, 77);
        uint64_t h = gridHash(*t);
        ssize_t written = write(pipeFd[1], &h, sizeof h);
        // _exit stops the child here, so it does not carry on with the parent's remaining tests.
        _exit(written == sizeof h ? 0 : 1);
    }
    auto t = makeTerrain(TERRAIN_NOISE, 77);
    uint64_t childHash = 0;
    // Waits until the child has built its world and sent the eight bytes of its hash.
    ASSERT_EQ(read(pipeFd[0], &childHash, sizeof childHash), ssize_t(sizeof childHash));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(gridHash(*t), childHash);

    // A neighbouring seed must give another grid; otherwise a generator that ignored its seed
    // would pass.
    auto other = makeTerrain(TERRAIN_NOISE, 78);
    EXPECT_NE(gridHash(*other), childHash);
}

TEST(Generators, NoiseStaysBelow32AndCapsLowFill) {
    for (int32_t seed : {1, 2, 3, 12345, 1723797527}) {
        SCOPED_TRACE(seed);
        auto t = makeTerrain(TERRAIN_NOISE, seed);
        for (int x = 0; x < 256; ++x)
            for (int y = 32; y < 64; ++y)
                for (int z = 0; z < 256; ++z) ASSERT_EQ(t->getBlock(x, y, z), 0);
        // The limit comes from the count that noiseColumnBlock() keeps in the terrain, tested on
        // its own below.
        EXPECT_LE(countValue(*t, 11), 320);
        for (int x = 0; x < 256; ++x)
            for (int z = 0; z < 256; ++z) ASSERT_NE(t->getBlock(x, 0, z), 0);
        // Value 10 is what plantTree() uses for trunks.
        EXPECT_GT(countValue(*t, 10), 0) << "trees";
    }
}

TEST(Generators, LowFillCountCapsAt320) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    GameRandom random;
    ASSERT_EQ(t->getLowFillCount(), 0);
    for (int i = 0; i < 320; ++i) ASSERT_EQ(t->noiseColumnBlock(i % 2, 1, random), 11) << i;
    EXPECT_EQ(t->noiseColumnBlock(0, 1, random), 13);
    EXPECT_EQ(t->noiseColumnBlock(1, 1, random), 13);
    // The count belongs to the terrain and rises with each of these calls, also after the limit:
    // 320 calls gave 11 and two gave 13, which makes 322.
    EXPECT_EQ(t->getLowFillCount(), 322);
}

TEST(Generators, NoiseColumnBlockValues) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    GameRandom random(3);
    // One generator feeds all the calls, so the checks name the values allowed at a place and not
    // an exact result.
    for (int h = 1; h <= 32; ++h)
        for (int y = 0; y <= h && y < 32; ++y) {
            uint8_t v = t->noiseColumnBlock(y, h, random);
            float yn = y / 32.0f;
            // The split falls between y 9, which gives 0.28125, and y 10, which gives 0.3125.
            // Above it, 1 appears only as the top cell of a column and 7 only in columns of height
            // 31 or more.
            if (yn >= 0.3f) {
                EXPECT_TRUE(v == 1 || v == 2 || v == 7 || v == 20 || v == 21 || v == 26 || v == 34) << int(v);
                if (v == 7) {
                    EXPECT_GE(h, 31);
                }
                if (v == 1) {
                    EXPECT_EQ(y, h);
                }
            } else {
                EXPECT_TRUE(v == 11 || v == 13 || v == 36 || v == 20 || v == 26) << int(v);
                if (v == 11) {
                    EXPECT_LE(h, 1);
                }
            }
        }
}

TEST(Generators, TreeShapeAndGiveUps) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    // Too close to the edge or too high: no draw at all.
    GameRandom random(9);
    // The first number of a fresh generator with the same seed. If a refused tree had taken a
    // draw, the shared generator would be one step ahead and later results would shift.
    const int next = GameRandom(9).next();
    t->plantTree(0, 10, 50, random);
    t->plantTree(50, 24, 50, random);
    EXPECT_EQ(random.next(), next);
    EXPECT_EQ(gridHash(*t), gridHash(*makeTerrain(TERRAIN_EMPTY)));

    int planted = 0;
    for (unsigned s = 1; s < 40; ++s) {
        // Clearing and reseeding make each round depend on its seed alone, with nothing left from
        // the previous tree.
        t->clear();
        random.reseed(s);
        t->plantTree(100, 10, 100, random);
        if (t->getBlock(100, 11, 100) == 0) continue;
        ++planted;
        int trunk = 0;
        while (t->getBlock(100, 11 + trunk, 100) == 10) ++trunk;
        ASSERT_GE(trunk, 4);
        ASSERT_LE(trunk, 7);
        // The trunk starts at y 11, so a trunk of 5 fills 11 to 15 and this layer is y 14, one
        // below its top. The crown there is a 5 by 5 square without its corners, with the trunk in
        // the middle.
        const int crownY = 10 + trunk - 1;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dz = -2; dz <= 2; ++dz) {
                bool corner = std::abs(dx) == 2 && std::abs(dz) == 2;
                if (dx == 0 && dz == 0) continue;
                EXPECT_EQ(t->getBlock(100 + dx, crownY, 100 + dz), corner ? 0 : 6);
            }
        // x 97 is three cells from the trunk, just beyond the crown's reach of two. Upwards, at
        // most one cell above the trunk may be filled.
        for (int y = 0; y < 64; ++y) EXPECT_EQ(t->getBlock(97, y, 100), 0);
        for (int y = 10 + trunk + 2; y < 64; ++y) EXPECT_EQ(t->getBlock(100, y, 100), 0);
    }
    // Planting also depends on the draws: of the 39 seeds, some must give a tree and some must
    // not.
    EXPECT_GT(planted, 5);
    EXPECT_LT(planted, 35);
}

TEST(Noise, LatticeValuesWrapLikeSigned32Bit) {
    struct Case {
        int32_t x, y, seed;
        double expected;
    };
    // Computed independently with arbitrary-precision integers reduced mod 2^32.
    const Case cases[] = {
        {0, 0, 0, -0.2817909838631749},
        {1, 0, 0, 0.37764294259250164},
        {0, 1, 12345, -0.15039465855807066},
        {-3, 7, -100000, 0.7418115427717566},
        {255, 255, 2147483647, 0.6357398862019181},
        {100000, -100000, -1, -0.22776986379176378},
    };
    for (const Case& c : cases) {
        // The expected value is narrowed to float first, and the comparison allows a difference of
        // four units in the last place.
        EXPECT_FLOAT_EQ(latticeValue(c.x, c.y, c.seed), float(c.expected)) << c.x << "," << c.y << "," << c.seed;
    }
}

TEST(Noise, IntegerPointsAreLatticeValuesAndBlendsStayBetween) {
    for (int i = 0; i < 20; ++i) {
        // At whole coordinates the blend has no weight on the neighbours, so the values must match
        // exactly and not just closely.
        EXPECT_EQ(noise2D(float(i), float(3 * i), 555), latticeValue(i, 3 * i, 555));
    }
    float a = latticeValue(4, 9, 1), b = latticeValue(5, 9, 1);
    // Only x lies between lattice points here. Halfway, the cosine weight is (1 - cos(pi / 2)) / 2
    // = 0.5, so the result is the plain mean, as 2 and 6 give 4 below.
    float mid = noise2D(4.5f, 9.0f, 1);
    EXPECT_NEAR(mid, (a + b) / 2, 1e-6);
    EXPECT_FLOAT_EQ(cosineInterpolate(2.0f, 6.0f, 0.0f), 2.0f);
    EXPECT_NEAR(cosineInterpolate(2.0f, 6.0f, 1.0f), 6.0f, 1e-6);
    EXPECT_NEAR(cosineInterpolate(2.0f, 6.0f, 0.5f), 4.0f, 1e-6);
}

TEST(Noise, HillsFollowTheirSeed) {
    // A hill seed: the first number the generator gives after a seed of 21.
    const int32_t hillSeed = GameRandom(21).next();
    // The hills of that seed at a few places.
    EXPECT_EQ(hillOffset(0, 253, hillSeed), -7);
    // These values also depend on GameRandom, since the hill seed is its first draw; a change
    // there would break them with the hill code untouched.
    EXPECT_EQ(hillOffset(17, 92, hillSeed), 5);
    EXPECT_EQ(hillOffset(34, 0, hillSeed), -5);
    for (int32_t x = 0; x < 256; x += 15)
        for (int32_t z = 0; z < 256; z += 15) {
            EXPECT_GE(hillOffset(x, z, hillSeed), -8);
            EXPECT_LE(hillOffset(x, z, hillSeed), 8);
        }
}

// The same seed makes the same world, however many worlds were made before it.
TEST(Generators, NoiseWorldOfASeedIsTheSameTheSecondTime) {
    const uint64_t first = gridHash(*makeTerrain(TERRAIN_NOISE, GOLDEN_SEED));
    // A world of another seed is built in between and dropped at once, so any state it left behind
    // would show in the third hash.
    makeTerrain(TERRAIN_NOISE, 4242);
    EXPECT_EQ(gridHash(*makeTerrain(TERRAIN_NOISE, GOLDEN_SEED)), first);
}

TEST(GeneratorsDeathTest, UnknownSourceEndsTheProgram) {
    for (int32_t source : {7, -1, 100}) {
        // The statement runs in a child process, and the expected text is looked for in that
        // child's standard error only. Pointing descriptor 1 at descriptor 2 lets a message
        // printed to standard output be found there.
        EXPECT_EXIT(
            {
                dup2(2, 1);  // the message goes to standard output
                Terrain t(source, 0);
            },
            testing::ExitedWithCode(1), "Error: Unknown terrain source!");
    }
}
