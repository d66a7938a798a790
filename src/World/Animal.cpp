/*
 * Moves one animal through its life in small updates. update settles the height first, then picks
 * and approaches a heading, then tries a step and takes it back if the place is blocked or lacks
 * ground. Dying runs beside this: hit sets the flag and the owner calls deathStep until it returns
 * true, while update looks at neither health nor dying. The random choices come from the caller's
 * generator.
 */
#include "World/Animal.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "Core/Random.h"
#include "World/Terrain.h"

namespace kw {

const char* const ANIMAL_NAMES[ANIMAL_NAME_COUNT] = {"Lucky",    "Leon",   "Keanu",  "Kentucky", "Brian", "Laika",
                                                     "Porkchop", "Hamlet", "Piglet", "Piggy",    "Porky"};

namespace {

constexpr float WALK_PER_MS = 0.00025f;
constexpr float GRAVITY_PER_MS = 0.000981f;
// Never a whole cell per update, so a fall cannot pass through a block.
constexpr float MAX_FALL_STEP = -0.9999f;
constexpr float TURN_STEP = 2.0f;
constexpr float DEATH_DEGREES_PER_MS = 0.125f;
constexpr float DEG_TO_RAD = 3.14159265f / 180.0f;

void setName(char* out, const char* name) {
    std::strncpy(out, name, ANIMAL_NAME_CHARS - 1);
    // strncpy adds no terminator when the name fills the space.
    out[ANIMAL_NAME_CHARS - 1] = '\0';
}

}  // namespace

Animal::Animal(float x, float y, float z, int32_t kind_, GameRandom& random) : pos(x, y, z), kind(kind_) {
    heading = targetHeading = static_cast<float>(random.next() % 360);
    // A draw of 13 gives index 1, Leon, for kind 1 and index 9, Piggy, for kind 0.
    const int nameIndex = kind != 0 ? random.next() % 6 : 6 + random.next() % 5;
    setName(name, ANIMAL_NAMES[nameIndex]);
}

Animal Animal::fromRecord(const Animal& r) {
    Animal a;
    a.pos = r.pos;
    // With both equal, a loaded animal does not start by turning.
    a.heading = a.targetHeading = r.heading;
    a.fallSpeed = r.fallSpeed;
    a.lastTurn = r.lastTurn;
    a.kind = r.kind;
    std::memcpy(a.name, r.name, sizeof a.name);
    a.name[ANIMAL_NAME_CHARS - 1] = '\0';
    return a;
}

void Animal::update(uint32_t frameMs, uint32_t now, const Terrain& terrain, GameRandom& random) {
    const float ms = static_cast<float>(frameMs);
    if (terrain.isFree(pos.x, pos.y - 1.0f, pos.z)) {
        falling = 1;
        // Speeds are negative, so max limits the fall: -1.5 becomes -0.9999. The position moves
        // before the speed grows, so a fall from rest starts one update later.
        pos.y += std::max(fallSpeed, MAX_FALL_STEP);
        fallSpeed -= GRAVITY_PER_MS * ms;
    } else if (falling) {
        // Rest with the body in the lower half of the cell above the ground.
        pos.y = std::trunc(pos.y) + 0.5f;
        falling = 0;
    }

    if (now - lastTurn > ANIMAL_WANDER_MS) {
        targetHeading = static_cast<float>(random.next() % 365);
        lastTurn = now;
    }

    // Raw degrees: a target past 360 is reached the long way round.
    if (targetHeading - heading > 1.0f) {
        // A gap of 1.5 becomes -0.5, inside the one-degree band where turning stops; a narrower
        // band could swing back and forth.
        heading += TURN_STEP;
    } else if (heading - targetHeading > 1.0f) {
        heading -= TURN_STEP;
    }

    const Vec3 oldPos = pos;
    const float step = WALK_PER_MS * ms;
    const float h = heading * DEG_TO_RAD;
    pos.x += std::sin(h) * step;
    pos.z += std::cos(h) * step;
    // Walls and edges turn the animal back; a falling one does not drift.
    if (!terrain.isFree(pos) || terrain.isFree(pos.x, pos.y - 1.0f, pos.z)) {
        pos = oldPos;
        targetHeading = heading + 180.0f;
        // Restarting the wander time keeps a random heading from replacing the turn at once.
        lastTurn = now;
    }
}

void Animal::hit() {
    health = static_cast<int16_t>(health - ANIMAL_HIT_DAMAGE);
    if (health <= 0) dying = 1;
}

bool Animal::deathStep(uint32_t frameMs) {
    // Tested before the step: at 16 ms a call adds 2 degrees, so call 46 reaches 92 and call 47
    // returns true.
    if (deathAngle > 90.0f) return true;
    deathAngle += DEATH_DEGREES_PER_MS * static_cast<float>(frameMs);
    return false;
}

bool Animal::inChunk(int32_t i, int32_t j) const {
    const float x0 = 16.0f * static_cast<float>(i), z0 = 16.0f * static_cast<float>(j);
    // Upper edges are excluded, so an animal at x = 16 is in chunk column 1 and not also in 0.
    return pos.x >= x0 && pos.x < x0 + 16.0f && pos.z >= z0 && pos.z < z0 + 16.0f;
}

BoundingBox Animal::boundingBox() const {
    const Vec3 half(ANIMAL_BODY_HALF, ANIMAL_BODY_HALF, ANIMAL_BODY_HALF);
    return BoundingBox(pos - half, pos + half);
}

}  // namespace kw
