// What a join costs the server on its own thread: the world packed for the
// newcomer as its generator, its seed and the cells changed since.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Network/WorldTransfer.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"

namespace {

void BM_PackGeneratedWorld(benchmark::State& state) {
    kw::WorldSimulation world(kw::TERRAIN_NOISE, 1, 64, kw::WorldOptions{true, true}, 0, nullptr);
    world.spawnHerd(kw::Vec3(128.5f, 40.0f, 128.5f));
    // A played world: a thousand cells changed since it was made.
    std::vector<uint32_t> changed;
    for (uint32_t i = 0; i < 1000; ++i) changed.push_back(i * 4099u % kw::TERRAIN_CELLS);
    for (auto _ : state) {
        std::vector<unsigned char> packed = kw::packGeneratedWorld(kw::TERRAIN_NOISE, 1, changed, world.snapshot());
        benchmark::DoNotOptimize(packed.data());
    }
}
BENCHMARK(BM_PackGeneratedWorld)->Unit(benchmark::kMillisecond);

void BM_GridHash(benchmark::State& state) {
    const std::vector<uint8_t> grid(kw::TERRAIN_CELLS, 7);
    for (auto _ : state) benchmark::DoNotOptimize(kw::gridHash(grid));
}
BENCHMARK(BM_GridHash)->Unit(benchmark::kMillisecond);

}  // namespace
