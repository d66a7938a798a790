// A whole world as one value, for handing it to another process: the cell
// grid, the entities in their order, the animals and the daylight level.
#pragma once

#include <cstdint>
#include <vector>

#include "World/Animal.h"
#include "World/Entity.h"

namespace kw {

struct WorldSnapshot {
    std::vector<uint8_t> grid;  // TERRAIN_CELLS values, in the grid file's order
    std::vector<Entity> entities;
    std::vector<Animal> animals;
    float daylight = 1.0f;
};

}  // namespace kw
