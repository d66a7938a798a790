// Arbitrary bytes as the start of a world's grid file: the terrain's loader
// reads them (any cell value, any length), then the game does what it does
// with a loaded grid first — the roof table, the block queries and the
// block meshes of the chunk the bytes fill. Inputs up to 64 KiB fill the
// columns x = 0..3.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzScratch.h"
#include "Rendering/Meshes/SectionBuilder.h"
#include "World/Terrain.h"

namespace {

constexpr int32_t FILLED_COLUMNS_X = 4;

kw::Terrain& terrain() {
    static std::unique_ptr<kw::Terrain> t = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0);
    return *t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = kwfuzz::scratchPath("World1.dump");
    kwfuzz::putFile(name, data, size);
    kw::Terrain& t = terrain();
    t.clear();
    t.loadBlocks(name);

    const size_t covered = size < kw::TERRAIN_CELLS ? size : kw::TERRAIN_CELLS;
    for (size_t i = 0; i < covered; ++i) {
        if (t.rawBlocks()[i] != data[i]) std::abort();
    }
    // The roof table against the grid itself, column by column.
    for (int32_t x = 0; x < FILLED_COLUMNS_X; ++x) {
        for (int32_t z = 0; z < kw::TERRAIN_SIZE_Z; ++z) {
            int32_t top = -1;
            for (int32_t y = 0; y < kw::TERRAIN_SIZE_Y; ++y) {
                if (kw::blockRow(t.getBlock(x, y, z)).shadesBelow) top = y;
            }
            for (int32_t y = 0; y < kw::TERRAIN_SIZE_Y; ++y) {
                if (t.isUnderRoof(x, y, z) != (top > y)) std::abort();
            }
            t.groundBelow(x, kw::TERRAIN_SIZE_Y, z);
            t.heightAboveGround(x, 63.5f, z);
            t.getVisibleFaces(x, 30, z);
        }
    }
    std::vector<kw::BlockPos> near;
    t.collectNearBlocks(kw::Vec3(2.5f, 30.0f, 2.5f), kw::Vec3(0.0f, 0.0f, 1.0f), 8, near);

    static std::vector<float> out;
    kw::SectionBuilder builder;
    builder.beginChunk(t, 0, 16, 0, 16, 1.0f);
    for (int s = 0; s < kw::SECTIONS_PER_CHUNK; ++s) {
        const int floats = builder.buildSection(s, out);
        if (floats < 0 || static_cast<size_t>(floats) > out.size()) std::abort();
    }
    return 0;
}
