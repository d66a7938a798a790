// Turns the terrain's entities into textured quads: wall and light sprites
// on a block face, standing sprites as two crossed planes, glass as a whole
// cube, rails just above their block, doors as a two-cell panel. Pure
// arithmetic into a caller-owned buffer; the light (daylight, roofs) is read
// from the arguments and the terrain, nothing is drawn or uploaded here.
#pragma once

#include <cstdint>
#include <vector>

#include "World/Entity.h"

namespace kw {

class IRailShapes;
class Terrain;

constexpr int QUAD_FLOATS = 54;  // six vertices of nine floats

// Floats a batch of these entities needs: one quad each, six in all for a
// glass cube, four for a standing sprite and for a door.
int entityFloatCount(int32_t entityCount, int32_t numGlass, int32_t numStanding, int32_t numDoors);

// Writes the quads of one entity at out[k] and returns the new k. rails
// gives the texture cell of a rail; null draws every rail straight.
int writeEntityQuads(const Entity& e, const Terrain& terrain, const IRailShapes* rails, float daylight, float* out,
                     int k);

// All quads of the entities with x0 <= x < x1 and z0 <= z < z1, in the
// terrain's list order; empty when the area holds none.
std::vector<float> buildEntityVertices(const Terrain& terrain, const IRailShapes* rails, int32_t x0, int32_t x1,
                                       int32_t z0, int32_t z1, float daylight);

}  // namespace kw
