// The game's random numbers: the C library's generator (glibc's additive
// feedback generator, the one behind rand and srand on our platform),
// reproduced without the library's lock. World generation draws millions of
// numbers, and the lock alone would cost more than everything else it does.
// Same seed, same sequence as rand after srand; values 0 .. GAME_RAND_MAX.
#pragma once

namespace kw {

constexpr int GAME_RAND_MAX = 2147483647;

int gameRand();
void gameSrand(unsigned seed);

}  // namespace kw
