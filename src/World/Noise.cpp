/*
 * Computes repeatable value noise with no stored state: each sample hashes the four lattice points
 * around it and blends them by cosine weights, first along x, then along y. The hill layer samples
 * this noise at a coarse scale and turns it into whole-block offsets.
 */
#include "World/Noise.h"

#include <cmath>
#include <cstdlib>

namespace kw {

namespace {

constexpr float PI_F = 3.1415927f;
constexpr float HILL_SPACING = 60.0f;
constexpr float HILL_FREQUENCY = 4.0f;
constexpr float HILL_AMPLITUDE = 8.0f;

}  // namespace

float latticeValue(int32_t xi, int32_t yi, int32_t seed) {
    // Unsigned arithmetic wraps by definition; the bits equal signed 32-bit wrap-around.
    uint32_t n = uint32_t(xi) + uint32_t(yi) * 57u;
    n = (n << 13) ^ n;
    uint32_t seedTerm = uint32_t(seed % 90303);
    // The mask keeps 31 bits, so v = 0 maps to 1 and v = 1073741824 maps to 0. A negative seed
    // remainder wraps and so acts as a subtraction.
    uint32_t v = (n * (n * n * 60493u + seedTerm + 199000u) + 1376312589u) & 0x7fffffffu;
    return static_cast<float>(1.0 - static_cast<double>(v) / 1073741824.0);
}

float cosineWeight(float t) { return (1.0f - std::cos(t * PI_F)) * 0.5f; }

float cosineInterpolate(float a, float b, float t) {
    float f = cosineWeight(t);
    return a * (1.0f - f) + b * f;
}

NoiseAxis noiseAxis(float v) {
    NoiseAxis a;
    a.cell = static_cast<int32_t>(v);
    a.weight = cosineWeight(v - static_cast<float>(a.cell));
    return a;
}

float noise2D(const NoiseAxis& x, const NoiseAxis& y, int32_t seed) {
    float c00 = latticeValue(x.cell, y.cell, seed);
    float c10 = latticeValue(x.cell + 1, y.cell, seed);
    float c01 = latticeValue(x.cell, y.cell + 1, seed);
    float c11 = latticeValue(x.cell + 1, y.cell + 1, seed);
    // cosineInterpolate three times, each axis' weight computed once.
    float i1 = c00 * (1.0f - x.weight) + c10 * x.weight;
    float i2 = c01 * (1.0f - x.weight) + c11 * x.weight;
    return i1 * (1.0f - y.weight) + i2 * y.weight;
}

float noise2D(float x, float y, int32_t seed) { return noise2D(noiseAxis(x), noiseAxis(y), seed); }

// One lattice cell spans 15 blocks: x = 20 gives 1.333, so cell 1 with weight 0.25. The cast drops
// the fraction towards zero, so noise within 1/8 of zero gives no offset.
int32_t hillOffset(int32_t x, int32_t z, int32_t hillSeed) {
    float nx = (static_cast<float>(x) * HILL_FREQUENCY) / HILL_SPACING;
    float nz = (static_cast<float>(z) / HILL_SPACING) * HILL_FREQUENCY;
    return static_cast<int32_t>(noise2D(nx, nz, hillSeed) * HILL_AMPLITUDE);
}

}  // namespace kw
