// One frame of a world's simulation with no window, as a server would tick
// it: a noise world with 64 animals and 10 armed explosives going off in
// turn, the time advancing 12 ms a frame. Explosives that went off are put
// back (outside the timing) so that ten are always armed or blasting. The
// autosave writes into a scratch directory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "World/Animal.h"
#include "World/AnimalHerd.h"
#include "World/Terrain.h"
#include "World/TntManager.h"
#include "World/WorldSimulation.h"

namespace {

constexpr uint32_t FRAME_MS = 12;
constexpr int32_t EXPLOSIVES = 10;

void armExplosives(kw::WorldSimulation& world, uint32_t now, int32_t round) {
    kw::Terrain& t = world.getTerrain();
    for (int32_t k = 0; k < EXPLOSIVES; ++k) {
        const int32_t x = 20 + ((round * 37 + k * 21) % 216), z = 20 + ((round * 53 + k * 17) % 216);
        const int32_t y = t.groundBelow(x, kw::TERRAIN_SIZE_Y, z) + 1;
        if (y >= kw::TERRAIN_SIZE_Y) continue;
        t.changeBlock(x, y, z, kw::BLOCK_TNT);
        world.getExplosives().arm(x, y, z, now);
    }
}

void BM_SimulationTick(benchmark::State& state) {
    std::string scratch = (std::filesystem::temp_directory_path() / "kwsimbench.XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch);
    kw::WorldSimulation world(kw::TERRAIN_NOISE, 5, 1, kw::WorldOptions{true, true}, 0, nullptr);
    world.spawnHerd(kw::Vec3(128.5f, 40.0f, 128.5f));
    kw::AnimalHerd& herd = world.getHerd();
    kw::GameRandom random(3);
    for (int32_t i = 0; herd.count() < 64; ++i) {
        const float x = 30.0f + static_cast<float>((i * 29) % 200), z = 30.0f + static_cast<float>((i * 47) % 200);
        herd.addAnimal(kw::Animal(x, 40.0f, z, i % 2, random));
    }
    uint32_t now = 0;
    int32_t round = 0;
    armExplosives(world, now, round);
    const kw::Vec3 player(128.5f, 40.0f, 128.5f);
    int64_t blasts = 0;
    for (auto _ : state) {
        now += FRAME_MS;
        world.tick(FRAME_MS, now, player);
        if (world.getExplosives().getArmed().empty()) {
            state.PauseTiming();
            blasts += EXPLOSIVES;
            armExplosives(world, now, ++round);
            state.ResumeTiming();
        }
    }
    state.counters["animals"] = herd.count();
    state.counters["blasts"] = static_cast<double>(blasts);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_SimulationTick)->Unit(benchmark::kMicrosecond)->Iterations(5000)->Repetitions(5);

}  // namespace
