/*
 * Turns integer inputs into repeatable pseudo-random values and blends them into patterns that
 * repeat every 16 texels. The noise functions wrap a lattice index to the period before hashing
 * it, so the cell past the right edge gets the value of the first one. Noise keeps no state and
 * may be sampled in any order, while the numbers from an Rng depend on how many were drawn before.
 */
#include "Noise.h"

#include <cmath>

namespace kw {

uint32_t hashInts(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    uint32_t h = 0x811C9DC5u ^ a;
    auto mix = [&h](uint32_t v) {
        h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
    };
    mix(b);
    mix(c);
    mix(d);
    return h;
}

float hashUnit(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216 and
    // does not round up to 1.
    return static_cast<float>(hashInts(a, b, c, d) >> 8) * (1.0f / 16777216.0f);
}

uint32_t Rng::next() {
    // splitmix64: small, fast and well spread
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float Rng::unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

float Rng::range(float lo, float hi) { return lo + (hi - lo) * unit(); }

namespace {

int wrap(int v, int period) {
    // The remainder takes the sign of v: -1 % 4 is -1, which the next line lifts to 3. The period
    // must be positive.
    int m = v % period;
    return m < 0 ? m + period : m;
}

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring lattice cells join without a
// crease.
float smooth(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float tileNoise(uint32_t seed, float x, float y, int period) {
    // With period 4, x = 6 gives gx = 1.5: lattice column 1, halfway to column 2.
    float gx = x * static_cast<float>(period) / 16.0f;
    float gy = y * static_cast<float>(period) / 16.0f;
    float fx = std::floor(gx), fy = std::floor(gy);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = smooth(gx - fx), ty = smooth(gy - fy);
    auto at = [&](int dx, int dy) {
        return hashUnit(seed, static_cast<uint32_t>(wrap(ix + dx, period)),
                        static_cast<uint32_t>(wrap(iy + dy, period)), static_cast<uint32_t>(period));
    };
    float a = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
    float b = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
    return a + (b - a) * ty;
}

float tileFbm(uint32_t seed, float x, float y, int baseFreq, int maxFreq, float gain) {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    int octave = 0;
    // baseFreq must be at least 1, because doubling 0 would not get past maxFreq.
    for (int f = baseFreq; f <= maxFreq; f *= 2, ++octave) {
        sum += amp * tileNoise(seed + static_cast<uint32_t>(octave) * 7919u, x, y, f);
        norm += amp;
        amp *= gain;
    }
    // Dividing by the summed weights (1.75 for three octaves at gain 0.5) keeps the range of a
    // single octave. If baseFreq exceeds maxFreq no octave runs and the middle value is returned.
    return norm > 0.0f ? sum / norm : 0.5f;
}

float tileNoise1(uint32_t seed, float x, int period) {
    float g = x * static_cast<float>(period) / 16.0f;
    float f = std::floor(g);
    int i = static_cast<int>(f);
    float t = smooth(g - f);
    float a = hashUnit(seed, static_cast<uint32_t>(wrap(i, period)), 77u);
    float b = hashUnit(seed, static_cast<uint32_t>(wrap(i + 1, period)), 77u);
    return a + (b - a) * t;
}

CellHit tileCells(uint32_t seed, float x, float y, int cells, float jitter) {
    float size = 16.0f / static_cast<float>(cells);
    int ix = static_cast<int>(std::floor(x / size));
    int iy = static_cast<int>(std::floor(y / size));
    CellHit hit{1e9f, 1e9f, 0u, 0.0f, 0.0f};
    // With jitter up to 1 a point stays in its own cell, so points outside this 5 x 5 block are at
    // least two cells away and cannot be among the nearest two.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            int cx = ix + dx, cy = iy + dy;
            uint32_t wx = static_cast<uint32_t>(wrap(cx, cells));
            uint32_t wy = static_cast<uint32_t>(wrap(cy, cells));
            float jx = 0.5f + jitter * (hashUnit(seed, wx, wy, 1u) - 0.5f);
            float jy = 0.5f + jitter * (hashUnit(seed, wx, wy, 2u) - 0.5f);
            // Uses the unwrapped index, unlike the hash, so distances stay continuous across the
            // tile edge.
            float px = (static_cast<float>(cx) + jx) * size;
            float py = (static_cast<float>(cy) + jy) * size;
            float d = std::hypot(px - x, py - y);
            if (d < hit.f1) {
                hit.f2 = hit.f1;
                hit.f1 = d;
                hit.id = hashInts(seed, wx, wy, 3u);
                hit.cx = px;
                hit.cy = py;
            } else if (d < hit.f2) {
                hit.f2 = d;
            }
        }
    }
    return hit;
}

}  // namespace kw
