/*
 * Answers a moving body's questions by passing them on: cells, ladders and ground height go to the
 * terrain, cart calls to the rails. Without rails the cart calls do nothing or return a neutral
 * value.
 */
#include "World/MovementWorld.h"

#include "World/RailManager.h"
#include "World/Terrain.h"

namespace kw {

bool MovementWorld::isFree(int32_t x, int32_t y, int32_t z) const { return terrain->isFree(x, y, z); }

bool MovementWorld::isFree(float x, float y, float z) const { return terrain->isFree(x, y, z); }

bool MovementWorld::hasEntities() const { return terrain->hasEntities(); }

std::vector<Entity> MovementWorld::wallSpritesAt(int32_t x, int32_t y, int32_t z) const {
    return terrain->entitiesAt(x, y, z, ENTITY_WALL_SPRITE);
}

bool MovementWorld::hasWallSprite(int32_t x, int32_t y, int32_t z, int32_t dir) const {
    return terrain->hasWallSprite(x, y, z, dir);
}

float MovementWorld::heightAboveGround(int32_t x, float y, int32_t z) const {
    return terrain->heightAboveGround(x, y, z);
}

bool MovementWorld::isNearCart(const Vec3& p) const { return rails && rails->isNearCart(p); }

// With no rails this returns a default vector rather than an error, so callers check hasCart()
// first, as Movement does before using a cart position.
Vec3 MovementWorld::cartPosition() const { return rails ? rails->getCartPos() : Vec3(); }

// A sign of zero leaves the cart's speed alone; amount is passed on unsigned by direction.
void MovementWorld::driveCart(int32_t sign, float amount) {
    if (!rails) return;
    if (sign > 0) {
        rails->accelerate(amount);
    } else if (sign < 0) {
        rails->decelerate(amount);
    }
}

Vec3 MovementWorld::moveCart(uint32_t frameMs) { return rails ? rails->moveCart(frameMs) : Vec3(); }

}  // namespace kw
