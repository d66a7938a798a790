// The world a body moves through in one game: the terrain's cells and
// ladders, and the rails' cart. Owns neither; rails may be null (no cart).
#pragma once

#include "World/IMovementWorld.h"

namespace kw {

class RailManager;
class Terrain;

class MovementWorld : public IMovementWorld {
public:
    MovementWorld(const Terrain* terrain, RailManager* rails) : terrain(terrain), rails(rails) {}

    bool isFree(int32_t x, int32_t y, int32_t z) const override;
    bool isFree(float x, float y, float z) const override;
    bool hasEntities() const override;
    std::vector<Entity> wallSpritesAt(int32_t x, int32_t y, int32_t z) const override;
    bool hasWallSprite(int32_t x, int32_t y, int32_t z, int32_t dir) const override;
    float heightAboveGround(int32_t x, float y, int32_t z) const override;
    bool hasCart() const override { return rails != nullptr; }
    bool isNearCart(const Vec3& p) const override;
    Vec3 cartPosition() const override;
    void driveCart(int32_t sign, float amount) override;
    Vec3 moveCart(uint32_t frameMs) override;

private:
    const Terrain* terrain;
    RailManager* rails;
};

}  // namespace kw
