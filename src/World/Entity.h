// The vocabulary of the world grid: special cell values, the entity record
// with its types, the face index and the visible-face flags. Plain values
// only; the grid and the entity list themselves live in Terrain.
#pragma once

#include <cstdint>

#include "Core/Vec.h"

namespace kw {

// Cell values. 1..64 are ordinary cubes; these have special meaning.
constexpr uint8_t BLOCK_AIR = 0;
constexpr uint8_t BLOCK_TNT = 47;
constexpr uint8_t BLOCK_FENCE = 202;
constexpr uint8_t BLOCK_ENTITY = 254;  // placeholder of a cell an entity occupies
constexpr uint8_t BLOCK_DOOR = 255;    // placeholder of each of a door's two cells

// Entity types.
constexpr int32_t ENTITY_WALL_SPRITE = 0;
constexpr int32_t ENTITY_LIGHT = 1;
constexpr int32_t ENTITY_GLASS = 2;
constexpr int32_t ENTITY_STANDING_A = 3;
constexpr int32_t ENTITY_STANDING_B = 4;
constexpr int32_t ENTITY_RAIL = 5;
constexpr int32_t ENTITY_DOOR_A_CLOSED = 6;
constexpr int32_t ENTITY_DOOR_A_OPEN = 7;
constexpr int32_t ENTITY_DOOR_B_CLOSED = 8;
constexpr int32_t ENTITY_DOOR_B_OPEN = 9;
constexpr int32_t ENTITY_TYPE_COUNT = 10;
// Never stored: the "any type" / "any face" wildcard of the entity queries.
constexpr int32_t ENTITY_ANY = 23;

// Face index, used for an entity's dir and for the face under the crosshair.
constexpr int32_t FACE_POS_Z = 0;
constexpr int32_t FACE_NEG_Z = 1;
constexpr int32_t FACE_NEG_X = 2;
constexpr int32_t FACE_POS_X = 3;
constexpr int32_t FACE_BOTTOM = 4;
constexpr int32_t FACE_TOP = 5;
constexpr int32_t FACE_COUNT = 6;
// The step (x, y, z) from a cell to its neighbour across each face.
constexpr int32_t FACE_OFFSET[FACE_COUNT][3] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};

// Five signed 32-bit fields, 20 bytes, in file order. Two entities are the
// same entity when x, y, z and dir match; type is not part of the identity.
struct Entity {
    int32_t x = 0, y = 0, z = 0;
    int32_t type = 0;
    int32_t dir = 0;

    Entity() = default;
    Entity(int32_t x_, int32_t y_, int32_t z_, int32_t type_, int32_t dir_)
        : x(x_), y(y_), z(z_), type(type_), dir(dir_) {}

    BlockPos pos() const { return {x, y, z}; }
    bool isAt(int32_t px, int32_t py, int32_t pz) const { return x == px && y == py && z == pz; }
    bool operator==(const Entity& o) const {
        return x == o.x && y == o.y && z == o.z && type == o.type && dir == o.dir;
    }
};

// Indexes into VisibleFaces. Mind that this order is not the face index.
constexpr int VIS_POS_Z = 0;
constexpr int VIS_NEG_Z = 1;
constexpr int VIS_BOTTOM = 2;
constexpr int VIS_TOP = 3;
constexpr int VIS_NEG_X = 4;
constexpr int VIS_POS_X = 5;

// Six one-byte flags, non-zero when that face of a block can be seen.
struct VisibleFaces {
    uint8_t flags[6] = {};
    uint8_t& operator[](int i) { return flags[i]; }
    uint8_t operator[](int i) const { return flags[i]; }
};

}  // namespace kw
