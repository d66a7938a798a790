// Deterministic randomness for the asset generator: an integer hash, a small
// seeded generator and value/cellular noise that repeats every 16 texels, so
// a block face painted from it tiles without seams. Nothing here touches the
// C library's rand state; the same seed always gives the same numbers.
#pragma once

#include <cstdint>

namespace kw {

uint32_t hashInts(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// Uniform in [0, 1).
float hashUnit(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);

class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t next();
    float unit();                     // [0, 1)
    float range(float lo, float hi);  // [lo, hi)
    float signedUnit() { return range(-1.0f, 1.0f); }

private:
    uint64_t state;
};

// Smooth value noise in [0, 1] on a lattice of `period` cells across one
// 16-texel cell; x, y are texel coordinates and the result repeats every 16.
float tileNoise(uint32_t seed, float x, float y, int period);

// Sum of octaves starting at `baseFreq` lattice cells per 16 texels, each
// twice as fine; octaves finer than `maxFreq` are left out so the plain maps
// skip detail that only the four-pixel-per-texel map can show. Range ~[0, 1].
float tileFbm(uint32_t seed, float x, float y, int baseFreq, int maxFreq, float gain = 0.5f);

// Cellular noise with `cells` x `cells` feature points per 16 texels,
// repeating every 16 texels.
struct CellHit {
    float f1;      // distance to the nearest point, in texels
    float f2;      // distance to the second nearest
    uint32_t id;   // stable id of the nearest point's lattice cell
    float cx, cy;  // the nearest point, in texels (may lie outside 0..16)
};
CellHit tileCells(uint32_t seed, float x, float y, int cells, float jitter = 0.8f);

// Periodic 1D noise over 16 texels, in [0, 1].
float tileNoise1(uint32_t seed, float x, int period);

}  // namespace kw
