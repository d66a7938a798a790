// What Movement asks of the world it moves a body through: free cells, the
// ladders on a block, the height above the ground, and the cart. The local
// game, a server checking a player and test bots each answer it their way.
#pragma once

#include <cstdint>
#include <vector>

#include "Core/Vec.h"
#include "World/Entity.h"

namespace kw {

class IMovementWorld {
public:
    virtual ~IMovementWorld() = default;

    virtual bool isFree(int32_t x, int32_t y, int32_t z) const = 0;
    // Positions are truncated to cells; far outside the grid is free.
    virtual bool isFree(float x, float y, float z) const = 0;
    bool isFree(const Vec3& v) const { return isFree(v.x, v.y, v.z); }
    // Whether any entity exists at all (no ladder to look for otherwise).
    virtual bool hasEntities() const = 0;
    // The wall sprites (ladders) on block (x, y, z), in the world's order.
    virtual std::vector<Entity> wallSpritesAt(int32_t x, int32_t y, int32_t z) const = 0;
    virtual bool hasWallSprite(int32_t x, int32_t y, int32_t z, int32_t dir) const = 0;
    virtual float heightAboveGround(int32_t x, float y, int32_t z) const = 0;

    // The cart; a world without one answers false, and ignores the rest.
    virtual bool hasCart() const = 0;
    // A cart is placed and p lies within one unit of it.
    virtual bool isNearCart(const Vec3& p) const = 0;
    virtual Vec3 cartPosition() const = 0;
    // positive speeds the cart up, negative slows it down.
    virtual void driveCart(int32_t sign, float amount) = 0;
    // One frame of the cart's ride; its new position.
    virtual Vec3 moveCart(uint32_t frameMs) = 0;
};

}  // namespace kw
