// What one save of the played world costs, and where the time goes: the
// whole save as the game makes it (side files, then the 4 MiB grid, each
// flushed to the disk), and the grid alone written without the flush.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchScratch.h"
#include "Core/Files.h"
#include "World/Terrain.h"
#include "World/WorldKeeper.h"

namespace {

void BM_SaveWholeWorld(benchmark::State& state) {
    kwbench::ScratchDir scratch("kwsavebench");
    auto world = std::make_unique<kw::Terrain>(kw::TERRAIN_NOISE, 1723797527);
    for (int i = 0; i < 200; ++i) world->addEntity(kw::Entity(i, 40, 7, kw::ENTITY_GLASS, kw::FACE_TOP));
    kw::WorldKeeper keeper = kw::WorldKeeper::forSlot(1, 0);
    // The animals' two files as the game writes them: 16 records.
    const std::string animalBytes(16 * 76, 'a');
    kw::AnimalSaver animals = [&](const std::string& name) {
        return kw::writeFile((name + ".adescr").c_str(), "\x10\0\0\0", 4) &&
               kw::writeFile((name + ".animals").c_str(), animalBytes.data(), animalBytes.size());
    };
    for (auto _ : state) {
        if (keeper.saveNow(*world, kw::Vec3(128.5f, 40.0f, 128.5f), animals, 0) != kw::SaveOutcome::Saved) {
            state.SkipWithError("save failed");
        }
    }
}
BENCHMARK(BM_SaveWholeWorld)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(15)->ReportAggregatesOnly(true);

// The same 4 MiB through stdio without a flush to the disk: the part of a
// save that is copying, not waiting for the disk.
void BM_WriteGridUnflushed(benchmark::State& state) {
    kwbench::ScratchDir scratch("kwsavebench");
    auto world = std::make_unique<kw::Terrain>(kw::TERRAIN_NOISE, 1723797527);
    for (auto _ : state) {
        FILE* f = std::fopen("World1.dump", "wb");
        std::fwrite(world->rawBlocks(), 1, kw::TERRAIN_CELLS, f);
        std::fclose(f);
    }
}
BENCHMARK(BM_WriteGridUnflushed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
