// Chunk mesh building: the whole world at once (what "performance" mode does
// on entering a world), one section after a dig, and the cost of light sprites.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Framework/AppGlobals.h"
#include "Rendering/Meshes/ChunkMesh.h"
#include "Rendering/Meshes/CubeVertices.h"
#include "Rendering/Meshes/SectionBuilder.h"
#include "Rendering/Meshes/SectionConnectivity.h"
#include "World/Terrain.h"

namespace {

constexpr int BENCH_SEED = 4242;

int surfaceY(const kw::Terrain& t, int x, int z) {
    for (int y = kw::TERRAIN_SIZE_Y - 1; y >= 0; --y) {
        if (t.getBlock(x, y, z) != kw::BLOCK_AIR) return y;
    }
    return -1;
}

const kw::Terrain& noiseWorld() {
    static const std::unique_ptr<kw::Terrain> world = std::make_unique<kw::Terrain>(kw::TERRAIN_NOISE, BENCH_SEED);
    return *world;
}

// The same world with 2,000 standing light sprites on top of its surface.
const kw::Terrain& litNoiseWorld() {
    static const std::unique_ptr<kw::Terrain> world = [] {
        // A copy of the plain world's cells: a second noise world would draw
        // other hills.
        auto t = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, BENCH_SEED);
        const kw::Terrain& plain = noiseWorld();
        for (int x = 0; x < kw::TERRAIN_SIZE_X; ++x)
            for (int y = 0; y < kw::TERRAIN_SIZE_Y; ++y)
                for (int z = 0; z < kw::TERRAIN_SIZE_Z; ++z) t->setBlock(x, y, z, plain.getBlock(x, y, z));
        srand(7);
        int placed = 0;
        while (placed < 2000) {
            const int x = rand() % kw::TERRAIN_SIZE_X, z = rand() % kw::TERRAIN_SIZE_Z;
            const int y = surfaceY(*t, x, z) + 1;
            if (y <= 0 || y >= kw::TERRAIN_SIZE_Y) continue;
            if (t->addEntity(kw::Entity(x, y, z, kw::ENTITY_LIGHT, kw::FACE_TOP))) ++placed;
        }
        return t;
    }();
    return *world;
}

void buildWholeWorld(benchmark::State& state, const kw::Terrain& world, bool joinFaces = true) {
    kw::SectionBuilder builder;
    builder.setJoinFaces(joinFaces);
    std::vector<float> buffer;
    int64_t floats = 0;
    for (auto _ : state) {
        floats = 0;
        for (int x0 = 0; x0 < kw::TERRAIN_SIZE_X; x0 += 16)
            for (int z0 = 0; z0 < kw::TERRAIN_SIZE_Z; z0 += 16) {
                builder.beginChunk(world, x0, x0 + 16, z0, z0 + 16, 1.0f);
                for (int s = 0; s < kw::SECTIONS_PER_CHUNK; ++s) {
                    floats += builder.buildSection(s, buffer);
                    benchmark::DoNotOptimize(buffer.data());
                }
            }
    }
    state.counters["vertices"] = double(floats / kw::SECTION_COMPS);
}

// All 1,024 sections through the pure builder, a chunk at a time as
// "performance" mode builds them.
void BM_BuildAllSectionsNoise(benchmark::State& state) {
    noiseWorld();
    buildWholeWorld(state, noiseWorld());
}
BENCHMARK(BM_BuildAllSectionsNoise)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same with one quad per face: what joining neighbouring faces costs.
void BM_BuildAllSectionsNoiseSingleFaces(benchmark::State& state) {
    noiseWorld();
    buildWholeWorld(state, noiseWorld(), false);
}
BENCHMARK(BM_BuildAllSectionsNoiseSingleFaces)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The face-pair flood fill and the copy of the opaque cells alone
// (SectionConnectivity.h) over the same 1,024 sections: what they add to
// BM_BuildAllSectionsNoise, which includes them.
void BM_ConnectivityAllSectionsNoise(benchmark::State& state) {
    const kw::Terrain& world = noiseWorld();
    kw::SectionConnectivity connectivity;
    uint16_t opaque[16][16];
    int64_t open = 0;
    for (auto _ : state) {
        open = 0;
        for (int x0 = 0; x0 < kw::TERRAIN_SIZE_X; x0 += 16)
            for (int z0 = 0; z0 < kw::TERRAIN_SIZE_Z; z0 += 16)
                for (int y0 = 0; y0 < kw::TERRAIN_SIZE_Y; y0 += 16) {
                    const uint16_t pairs =
                        connectivity.compute(world.rawBlocks(), kw::TERRAIN_SIZE_Y, kw::TERRAIN_SIZE_Z, x0, y0, z0);
                    connectivity.opaqueRows(opaque);
                    open += __builtin_popcount(pairs) + opaque[0][0];
                }
        benchmark::DoNotOptimize(open);
    }
    state.counters["pairs"] = double(open);
}
BENCHMARK(BM_ConnectivityAllSectionsNoise)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BuildAllSectionsNoiseWithLights(benchmark::State& state) {
    const bool sameBlocks = std::memcmp(noiseWorld().rawBlocks(), litNoiseWorld().rawBlocks(), kw::TERRAIN_CELLS) == 0;
    if (!sameBlocks) state.SkipWithError("the lit world's blocks differ from the plain one's");
    buildWholeWorld(state, litNoiseWorld());
}
BENCHMARK(BM_BuildAllSectionsNoiseWithLights)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same through 256 chunk meshes in "performance" mode, uploads into
// client-side arrays included.
void BM_CreateAllChunkMeshesNoise(benchmark::State& state) {
    kw::useVertexArrays = true;
    const kw::Terrain& world = noiseWorld();
    // One scratch for every pass, as the chunk renderer keeps one.
    kw::ChunkBuildScratch scratch;
    for (auto _ : state) {
        std::vector<std::unique_ptr<kw::ChunkMesh>> chunks;
        chunks.reserve(256);
        for (int x0 = 0; x0 < kw::TERRAIN_SIZE_X; x0 += 16)
            for (int z0 = 0; z0 < kw::TERRAIN_SIZE_Z; z0 += 16)
                chunks.push_back(
                    std::make_unique<kw::ChunkMesh>(&world, scratch, x0, x0 + 16, z0, z0 + 16, true, 1.0f));
        benchmark::DoNotOptimize(chunks.data());
    }
}
BENCHMARK(BM_CreateAllChunkMeshesNoise)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A dig in the middle of a section, then the rebuild the chunk renderer does.
void BM_RebuildSectionAfterDig(benchmark::State& state) {
    kw::useVertexArrays = true;
    static kw::Terrain* world = new kw::Terrain(kw::TERRAIN_NOISE, BENCH_SEED);
    const int x = 136, z = 120;
    const int y = surfaceY(*world, x, z);
    kw::ChunkBuildScratch scratch;
    kw::ChunkMesh chunk(world, scratch, 128, 144, 112, 128, true, 1.0f);
    const uint8_t original = world->getBlock(x, y, z);
    bool dug = false;
    for (auto _ : state) {
        dug = !dug;
        world->setBlock(x, y, z, dug ? kw::BLOCK_AIR : original);
        chunk.rebuild(y, 1.0f);
    }
    world->setBlock(x, y, z, original);
    state.counters["surfaceY"] = y;
}
BENCHMARK(BM_RebuildSectionAfterDig)->Unit(benchmark::kMicrosecond);

}  // namespace
