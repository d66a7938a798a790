/*
 * Compares the game's generator draw by draw with the C library's, then checks that each
 * GameRandom holds its own place in its sequence. std::rand has one state for the whole process,
 * so it is seeded anew before each run.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Core/Random.h"

namespace {

// The game's generator gives exactly the C library's sequence for every seed.
TEST(RandomTest, SameSequenceAsTheCLibrary) {
    // Includes zero and both sides of the sign bit, where treating the seed as signed would show.
    const unsigned seeds[] = {0u, 1u, 2u, 42u, 1723797527u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    for (unsigned seed : seeds) {
        std::srand(seed);
        kw::GameRandom random(seed);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(random.next(), std::rand()) << "seed " << seed << " draw " << i;
    }
    EXPECT_EQ(kw::GAME_RAND_MAX, RAND_MAX);
}

// The C standard gives rand the same default: without srand it acts as after srand(1).
TEST(RandomTest, UnseededIsSeedOne) {
    kw::GameRandom unseeded;
    kw::GameRandom one(1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(unseeded.next(), one.next()) << i;
    // glibc's first draws after srand(1).
    kw::GameRandom pinned;
    EXPECT_EQ(pinned.next(), 1804289383);
    EXPECT_EQ(pinned.next(), 846930886);
}

TEST(RandomTest, StreamsAreIndependentAndReseedRestarts) {
    kw::GameRandom a(42), b(42);
    const int first = a.next();
    for (int i = 0; i < 10; ++i) a.next();
    EXPECT_EQ(b.next(), first) << "drawing from one stream leaves the other where it was";
    a.reseed(42);
    EXPECT_EQ(a.next(), first);
}

}  // namespace
