// What one click does to the world: placing the held item against a block
// face, and digging a block. These are the game's building rules (the
// player-column lift, which faces take which entities, doors and their
// toggle, rails and the cart, placeholders, the untouchable bottom layer).
// They change the terrain and the rail set directly and report everything
// else they cause (clouds, hand animations, sounds, explosives, animals)
// through IEditEffects, so the rules run without a window.
#pragma once

#include <cstdint>

#include "Core/SoundId.h"
#include "Core/Vec.h"
#include "World/Items.h"
#include "World/PlayerBody.h"

namespace kw {

class RailManager;
class Terrain;

class IEditEffects {
public:
    virtual ~IEditEffects() = default;
    virtual void startExplosion(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY) = 0;
    // The hand dips (a put) or swings (a dig).
    virtual void startPut() = 0;
    virtual void startSwing() = 0;
    virtual void playEffect(SoundId id) = 0;
    // The igniter: every explosive around the cell is armed.
    virtual void armExplosives(const BlockPos& cell) = 0;
    virtual void spawnAnimal(float x, float y, float z) = 0;
};

struct EditContext {
    Terrain& terrain;
    RailManager& rails;
    PlayerBody& player;  // placing into the feet cell lifts it
    IEditEffects& effects;
};

// The cell across face f of t (0 +z, 1 -z, 2 -x, 3 +x, 4 bottom, 5 top).
BlockPos neighbourAcross(const BlockPos& t, int32_t face);

// Places selectedItem from face f of block t into the free cell n next to
// it. Right-clicking a door toggles it and leaves the door item in hand.
void putItem(EditContext& ctx, const BlockPos& t, const BlockPos& n, int32_t face, uint8_t& selectedItem);

// Digs block t clicked on face f.
void digBlock(EditContext& ctx, const BlockPos& t, int32_t face);

}  // namespace kw
