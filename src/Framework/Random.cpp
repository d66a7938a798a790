/*
 * Serves gameRand and gameSrand from one process-wide generator, created at the first call.
 * Nothing locks its state, so both belong on one thread.
 */
#include "Framework/Random.h"

#include <cstdint>

namespace kw {

namespace {

// Degree 31, separation 3: r[i] = r[i - 31] + r[i - 3], output r[i] >> 1.
constexpr int DEGREE = 31;
constexpr int SEPARATION = 3;

struct Generator {
    uint32_t state[DEGREE];
    int front = SEPARATION;
    int rear = 0;

    explicit Generator(unsigned seed) { reseed(seed); }

    void reseed(unsigned seed) {
        if (seed == 0) seed = 1;
        int32_t word = static_cast<int32_t>(seed);
        state[0] = static_cast<uint32_t>(word);
        for (int i = 1; i < DEGREE; ++i) {
            // 16807 * word % 2147483647 without overflowing 31 bits.
            const int32_t hi = word / 127773;
            const int32_t lo = word % 127773;
            // 2147483647 is 16807 * 127773 + 2836, so both products fit in int32_t and one added
            // modulus repairs a negative difference. Seed 1 gives hi 0, lo 1 and the next word
            // 16807.
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            state[i] = static_cast<uint32_t>(word);
        }
        front = SEPARATION;
        rear = 0;
        // The first 310 outputs are discarded to mix the seed through the whole state; the indices
        // must be reset before this.
        for (int i = 0; i < 10 * DEGREE; ++i) next();
    }

    int next() {
        state[front] += state[rear];
        const int result = static_cast<int>(state[front] >> 1);
        if (++front == DEGREE) front = 0;
        if (++rear == DEGREE) rear = 0;
        return result;
    }
};

Generator& generator() {
    static Generator g(1);  // rand without srand behaves as after srand(1)
    return g;
}

}  // namespace

int gameRand() { return generator().next(); }

void gameSrand(unsigned seed) { generator().reseed(seed); }

}  // namespace kw
