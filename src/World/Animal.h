// One animal: a named box of one of two kinds that wanders, turns away at
// walls and edges, falls when its ground goes, and dies after four hits,
// tipping over before the herd removes it. Plain logic: the terrain it
// walks on, the frame length and the time are arguments. Its box mesh and
// pick box are the animal view's (Managers/AnimalMesh.h).
#pragma once

#include <cstdint>

#include "Core/Geometry.h"
#include "Core/Vec.h"

namespace kw {

class GameRandom;

class Terrain;

constexpr int32_t ANIMAL_KINDS = 2;
constexpr int32_t ANIMAL_NAME_CHARS = 32;  // the terminating NUL included
constexpr int32_t ANIMAL_NAME_COUNT = 11;
// Names 0..5 belong to kind 1, names 6..10 to kind 0.
extern const char* const ANIMAL_NAMES[ANIMAL_NAME_COUNT];

constexpr int16_t ANIMAL_FULL_HEALTH = 100;
constexpr int16_t ANIMAL_HIT_DAMAGE = 25;
constexpr uint32_t ANIMAL_WANDER_MS = 10000;
constexpr float ANIMAL_BODY_HALF = 0.25f;  // the drawn body is a cube this far around pos

class Animal {
public:
    // A zero record: kind 0 at the origin with no name (the file parser's start).
    Animal() = default;
    // A new animal: heading then name drawn from `random`, full health.
    Animal(float x, float y, float z, int32_t kind, GameRandom& random);
    // Position, heading, fall speed, last turn, kind and name of r; the rest
    // as new (full health, not falling, not dying, not in view).
    static Animal fromRecord(const Animal& r);

    // Falling, wandering, turning and one step of walking at time now (ms).
    // frameMs scales the walk and the fall; turning is 2 degrees per update
    // whatever it is.
    void update(uint32_t frameMs, uint32_t now, const Terrain& terrain, GameRandom& random);
    void hit();
    // True once the animal has tipped over and may be removed.
    bool deathStep(uint32_t frameMs);
    bool inChunk(int32_t i, int32_t j) const;
    // The drawn body: 0.25 around pos.
    BoundingBox boundingBox() const;

    Vec3 pos;           // y is the top of the body
    float heading = 0;  // degrees; 0 is +z, 90 is +x
    float targetHeading = 0;
    float fallSpeed = 0;  // units per update, negative is down
    uint32_t lastTurn = 0;
    uint8_t falling = 0;
    int32_t kind = 0;
    int16_t health = ANIMAL_FULL_HEALTH;
    char name[ANIMAL_NAME_CHARS] = {};
    uint8_t inView = 0;
    uint8_t dying = 0;
    float deathAngle = 0;  // degrees tipped over so far
};

}  // namespace kw
