#include <gtest/gtest.h>

#include <cstdlib>

#include "Framework/Random.h"

namespace {

// The game's generator gives exactly the C library's sequence for every seed.
TEST(RandomTest, SameSequenceAsTheCLibrary) {
    const unsigned seeds[] = {0u, 1u, 2u, 42u, 1723797527u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    for (unsigned seed : seeds) {
        std::srand(seed);
        kw::gameSrand(seed);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(kw::gameRand(), std::rand()) << "seed " << seed << " draw " << i;
    }
    EXPECT_EQ(kw::GAME_RAND_MAX, RAND_MAX);
}

// Taken while the program starts, before any test can seed the generator.
const int firstDrawOfTheRun = kw::gameRand();

TEST(RandomTest, UnseededIsSeedOne) {
    kw::gameSrand(1);
    EXPECT_EQ(kw::gameRand(), firstDrawOfTheRun);
}

}  // namespace
