// Value noise for the landscape generator: a hashed lattice smoothed with
// cosine interpolation, plus the coarse hill layer. Pure functions.
#pragma once

#include <cstdint>

namespace kw {

// Hash of a lattice point into (-1, 1]. Integer arithmetic is signed 32-bit
// with wrap-around; seed % 90303 keeps the seed's sign.
float latticeValue(int32_t xi, int32_t yi, int32_t seed);
float cosineInterpolate(float a, float b, float t);
// At integer points this is latticeValue of that point exactly.
float noise2D(float x, float y, int32_t seed);
// The per-axis blend weight of cosineInterpolate.
float cosineWeight(float t);

// One coordinate of a noise2D sample split into its lattice cell and blend
// weight. The landscape reuses them along a row or column of the grid.
struct NoiseAxis {
    int32_t cell = 0;
    float weight = 0;
};
NoiseAxis noiseAxis(float v);
// Bit for bit noise2D(x, y, seed) with x and y given as axes.
float noise2D(const NoiseAxis& x, const NoiseAxis& y, int32_t seed);

// A coarse noise of amplitude 8 under the octave sum, of its own seed (each
// noise world draws one from its generator).
int32_t hillOffset(int32_t x, int32_t z, int32_t hillSeed);

}  // namespace kw
