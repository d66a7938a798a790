// A world as it arrives from a server: any bytes at all. What unpacks is a
// whole world that plays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Network/WorldTransfer.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<kw::WorldSnapshot> world = kw::unpackWorld(data, size);
    if (!world) return 0;
    if (world->grid.size() != kw::TERRAIN_CELLS) std::abort();
    kw::WorldSimulation mirror(*world, 0, nullptr);
    if (mirror.getTerrain().allEntities().size() > world->entities.size()) std::abort();
    return 0;
}
