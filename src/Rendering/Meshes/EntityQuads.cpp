#include "Rendering/Meshes/EntityQuads.h"

#include <cassert>

#include "Rendering/Meshes/CubeVertices.h"
#include "World/IRailShapes.h"
#include "World/Terrain.h"

namespace kw {

namespace {

constexpr int STANDING_QUADS = 4;
constexpr int DOOR_QUADS = 4;
constexpr float RAIL_LIFT = 0.1f;
constexpr float ROOF_SHADE = 0.5f;
constexpr TexCell GLASS_CELL = {4, 8};

struct Quad {
    int face;
    float offset[3];
};

// Two planes crossing at the cell's centre, each seen from both sides.
const Quad STANDING[STANDING_QUADS] = {
    {FACE_NEG_X, {0.5f, 0, 0}}, {FACE_POS_X, {-0.5f, 0, 0}}, {FACE_POS_Z, {0, 0, -0.5f}}, {FACE_NEG_Z, {0, 0, 0.5f}}};
// A panel two cells high in the cell's x = 0 plane; lower half first.
const Quad DOOR_X[DOOR_QUADS] = {
    {FACE_NEG_X, {0, 0, 0}}, {FACE_POS_X, {-1, 0, 0}}, {FACE_NEG_X, {0, 1, 0}}, {FACE_POS_X, {-1, 1, 0}}};
// The same turned a quarter: the z = 0 plane.
const Quad DOOR_Z[DOOR_QUADS] = {
    {FACE_POS_Z, {0, 0, -1}}, {FACE_NEG_Z, {0, 0, 0}}, {FACE_POS_Z, {0, 1, -1}}, {FACE_NEG_Z, {0, 1, 0}}};
const int GLASS_FACES[FACES_PER_BOX] = {FACE_NEG_X, FACE_POS_X, FACE_TOP, FACE_BOTTOM, FACE_POS_Z, FACE_NEG_Z};

bool isDoor(int32_t type) { return type >= ENTITY_DOOR_A_CLOSED && type <= ENTITY_DOOR_B_OPEN; }

bool isStanding(const Entity& e) {
    return e.type == ENTITY_STANDING_A || e.type == ENTITY_STANDING_B || (e.type == ENTITY_LIGHT && e.dir == FACE_TOP);
}

// One face of the unit cube moved to the cell plus an offset.
int writeQuad(const Entity& e, int face, const float* offset, const TexCell& cell, float brightness, float* out,
              int k) {
    const float at[3] = {e.x + offset[0], e.y + offset[1], e.z + offset[2]};
    k = addBoxTriangle(face, 0, 1, 2, out, k, cell, 1.0f, false, at, brightness);
    return addBoxTriangle(face, 2, 3, 0, out, k, cell, 1.0f, false, at, brightness);
}

// The cell a sprite on face dir is lit from: the open cell in front of it.
void neighbourOffset(int32_t dir, int32_t& dx, int32_t& dz) {
    dx = dz = 0;
    switch (dir) {
        case FACE_POS_Z: dz = 1; break;
        case FACE_NEG_Z: dz = -1; break;
        case FACE_NEG_X: dx = -1; break;
        case FACE_POS_X: dx = 1; break;
        default: break;
    }
}

}  // namespace

int entityFloatCount(int32_t entityCount, int32_t numGlass, int32_t numStanding, int32_t numDoors) {
    return QUAD_FLOATS * (entityCount + (FACES_PER_BOX - 1) * numGlass + (STANDING_QUADS - 1) * numStanding +
                          (DOOR_QUADS - 1) * numDoors);
}

int writeEntityQuads(const Entity& e, const Terrain& terrain, const IRailShapes* rails, float daylight, float* out,
                     int k) {
    int32_t dx = 0, dz = 0;
    if (!isDoor(e.type)) neighbourOffset(e.dir, dx, dz);
    const float shade = terrain.isUnderRoof(e.x + dx, e.y, e.z + dz) ? ROOF_SHADE : 1.0f;
    // A light sprite gives light, so it is never darkened.
    const float brightness = e.type == ENTITY_LIGHT ? 1.0f : shade * daylight;
    const TexCell cell = entityCell(e.type);
    static const float NO_OFFSET[3] = {0, 0, 0};

    if (isStanding(e)) {
        for (const Quad& q : STANDING) k = writeQuad(e, q.face, q.offset, cell, brightness, out, k);
    } else if (isDoor(e.type)) {
        const bool xPlane = e.type == ENTITY_DOOR_A_CLOSED || e.type == ENTITY_DOOR_B_OPEN;
        const Quad* quads = xPlane ? DOOR_X : DOOR_Z;
        for (int i = 0; i < DOOR_QUADS; ++i)
            k = writeQuad(e, quads[i].face, quads[i].offset, doorCell(i >= 2), brightness, out, k);
    } else if (e.type == ENTITY_GLASS) {
        // Glass fills its own cell, so its own column decides the shade.
        const float glassLight = (terrain.isUnderRoof(e.x, e.y, e.z) ? ROOF_SHADE : 1.0f) * daylight;
        for (int face : GLASS_FACES) k = writeQuad(e, face, NO_OFFSET, GLASS_CELL, glassLight, out, k);
    } else if (e.type == ENTITY_RAIL) {
        TexCell rail = railCell(0);
        if (rails) rails->railCell(e.pos(), rail.row, rail.column);
        const float lift[3] = {0, RAIL_LIFT, 0};
        k = writeQuad(e, FACE_TOP, lift, rail, brightness, out, k);
    } else {
        // Stored entities always carry a face 0..5; anything else lies on top.
        const int face = e.dir >= 0 && e.dir < FACE_COUNT ? e.dir : FACE_TOP;
        k = writeQuad(e, face, NO_OFFSET, cell, brightness, out, k);
    }
    return k;
}

std::vector<float> buildEntityVertices(const Terrain& terrain, const IRailShapes* rails, int32_t x0, int32_t x1,
                                       int32_t z0, int32_t z1, float daylight) {
    int32_t numGlass = 0, numStanding = 0, numDoors = 0;
    const std::vector<Entity> entities = terrain.entitiesInArea(x0, x1, z0, z1, numGlass, numStanding, numDoors);
    const int l = entityFloatCount(static_cast<int32_t>(entities.size()), numGlass, numStanding, numDoors);
    std::vector<float> out(static_cast<size_t>(l));
    int k = 0;
    for (const Entity& e : entities) k = writeEntityQuads(e, terrain, rails, daylight, out.data(), k);
    assert(k == l);
    (void)k;
    return out;
}

}  // namespace kw
