// The game's random numbers: the C library's generator (glibc's additive
// feedback generator, the one behind rand and srand on our platform),
// reproduced without the library's lock and inlined. World generation draws
// millions of numbers; the lock alone would cost more than the rest of it.
// Same seed, same sequence as rand after srand; values 0 .. GAME_RAND_MAX.
#pragma once

#include <cstdint>

namespace kw {

constexpr int GAME_RAND_MAX = 2147483647;

namespace detail {

// Degree 31, separation 3: r[i] = r[i - 31] + r[i - 3], output r[i] >> 1.
struct RandomState {
    static constexpr int DEGREE = 31;
    static constexpr int SEPARATION = 3;
    uint32_t state[DEGREE] = {};
    int front = SEPARATION;
    int rear = 0;

    constexpr explicit RandomState(unsigned seed) { reseed(seed); }

    constexpr void reseed(unsigned seed) {
        if (seed == 0) seed = 1;
        int32_t word = static_cast<int32_t>(seed);
        state[0] = static_cast<uint32_t>(word);
        for (int i = 1; i < DEGREE; ++i) {
            // 16807 * word % 2147483647 without overflowing 31 bits.
            const int32_t hi = word / 127773;
            const int32_t lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            state[i] = static_cast<uint32_t>(word);
        }
        front = SEPARATION;
        rear = 0;
        for (int i = 0; i < 10 * DEGREE; ++i) next();
    }

    constexpr int next() {
        state[front] += state[rear];
        const int result = static_cast<int>(state[front] >> 1);
        if (++front == DEGREE) front = 0;
        if (++rear == DEGREE) rear = 0;
        return result;
    }
};

}  // namespace detail

// One stream of the game's random numbers. A world's simulation owns one, so
// that the same seed and the same actions give the same world; nothing in
// the game shares a process-wide stream.
class GameRandom {
public:
    // Seed 0 behaves as 1, as srand does.
    explicit GameRandom(unsigned seed = 1) : state(seed) {}
    int next() { return state.next(); }
    void reseed(unsigned seed) { state.reseed(seed); }

private:
    detail::RandomState state;
};

}  // namespace kw
