/*
 * Times the making of a noise world and the queries on a finished one. The generation case refills
 * one terrain in place, and two more give the bare cost of random draws and of noise samples to
 * set beside it. The query cases only read one shared world, built on first use and fetched before
 * their timed loops.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "Core/Random.h"
#include "World/Noise.h"
#include "World/Terrain.h"

namespace {

constexpr int32_t BENCH_SEED = 1723797527;

kw::Terrain& noiseWorld() {
    static std::unique_ptr<kw::Terrain> world = std::make_unique<kw::Terrain>(kw::TERRAIN_NOISE, BENCH_SEED);
    return *world;
}

// How many rand() draws one generateNoise makes: find where the generator
// left the sequence by replaying it from the seed.
long countNoiseDraws(kw::Terrain& t) {
    kw::GameRandom random;
    t.generateNoise(random);
    // Four draws in a row mark where the generator stopped; a single value could turn up earlier
    // by chance.
    std::array<int, 4> next;
    for (int& v : next) v = random.next();
    // The search relies on generateNoise leaving its generator in the sequence of BENCH_SEED, the
    // seed the caller's terrain was made with.
    random.reseed(static_cast<unsigned>(BENCH_SEED));
    std::array<int, 4> window;
    for (int& v : window) v = random.next();
    long drawn = 0;
    // Slides the window one draw at a time. Had generateNoise drawn 3 numbers, next would hold
    // draws 4 to 7, and the window, starting on draws 1 to 4, would match after 3 steps. Without a
    // match the count stops at 100,000,000.
    while (window != next && drawn < 100000000) {
        for (int i = 0; i < 3; ++i) window[i] = window[i + 1];
        window[3] = random.next();
        ++drawn;
    }
    return drawn;
}

void BM_GenerateNoise(benchmark::State& state) {
    auto t = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, BENCH_SEED);
    kw::GameRandom random;
    for (auto _ : state) {
        t->generateNoise(random);
        benchmark::DoNotOptimize(t->rawBlocks());
    }
    // Generates the world once more, but after the loop, so the count adds nothing to the measured
    // time.
    state.counters["randDraws"] = static_cast<double>(countNoiseDraws(*t));
}
BENCHMARK(BM_GenerateNoise)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The price of the draws alone, to set against BM_GenerateNoise.
void BM_Rand(benchmark::State& state) {
    kw::GameRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random.next() % 20);
}
BENCHMARK(BM_Rand);

void BM_NoiseOctaves(benchmark::State& state) {
    // The noise part of one world: five octaves and a hill sample per column.
    for (auto _ : state) {
        float acc = 0;
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j) {
                for (int o = 0; o < 5; ++o) {
                    // The scale doubles per octave: 1, 2, 4, 8, 16.
                    float f = float(1 << o);
                    acc += kw::noise2D((i * f) / 87.0f, (j / 87.0f) * f, 12345);
                }
                acc += float(kw::hillOffset(i, j, 4242));
            }
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(BM_NoiseOctaves)->Unit(benchmark::kMillisecond);

// One chunk's worth of cells (16 x 64 x 16), as the mesh builder walks it.
void BM_GetVisibleFaces(benchmark::State& state) {
    const kw::Terrain& t = noiseWorld();
    for (auto _ : state) {
        int visible = 0;
        for (int x = 64; x < 80; ++x)
            for (int y = 0; y < 64; ++y)
                for (int z = 64; z < 80; ++z) {
                    if (t.getBlock(x, y, z) == 0) continue;
                    kw::VisibleFaces f = t.getVisibleFaces(x, y, z);
                    visible += f[0] + f[1] + f[2] + f[3] + f[4] + f[5];
                }
        benchmark::DoNotOptimize(visible);
    }
    // Counts all 16,384 cells walked, including the air cells that skip the face test.
    state.SetItemsProcessed(state.iterations() * 16 * 64 * 16);
}
BENCHMARK(BM_GetVisibleFaces);

void BM_IsUnderRoof(benchmark::State& state) {
    const kw::Terrain& t = noiseWorld();
    for (auto _ : state) {
        int shaded = 0;
        for (int x = 64; x < 80; ++x)
            for (int y = 0; y < 64; ++y)
                for (int z = 64; z < 80; ++z) shaded += t.isUnderRoof(x, y, z);
        benchmark::DoNotOptimize(shaded);
    }
    state.SetItemsProcessed(state.iterations() * 16 * 64 * 16);
}
BENCHMARK(BM_IsUnderRoof);

void BM_CollectNearBlocks(benchmark::State& state) {
    const kw::Terrain& t = noiseWorld();
    std::vector<kw::BlockPos> out;
    for (auto _ : state) {
        // Emptying keeps the capacity, so later passes need not grow the vector again.
        out.clear();
        t.collectNearBlocks(kw::Vec3(128.5f, 30.0f, 128.5f), kw::Vec3(0.6f, -0.8f, 0.0f), 8, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CollectNearBlocks);

}  // namespace
