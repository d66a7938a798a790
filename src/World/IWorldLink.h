// How the play scene reaches the world it plays in: the player's actions go
// through here, and the world it shows is read from here. In one process
// the link holds the simulation itself (LocalWorldLink); a link over the
// network answers the same calls with a copy kept in step with a server.
#pragma once

#include <cstdint>

#include "World/PlayerBody.h"
#include "World/WorldKeeper.h"

namespace kw {

class WorldSimulation;

class IWorldLink {
public:
    virtual ~IWorldLink() = default;
    // The world as this player sees it.
    virtual WorldSimulation& world() = 0;
    // One frame at time now (ms), with the local player as it stands; true
    // when the world tried to save itself (the autosave).
    virtual bool tick(uint32_t frameMs, uint32_t now, const PlayerBody& player) = 0;
    virtual void dig(PlayerBody& player, const BlockPos& t, int32_t face, uint32_t now) = 0;
    virtual void put(PlayerBody& player, const BlockPos& t, int32_t face, uint8_t& selectedItem, uint32_t now) = 0;
    virtual void hitAnimal(int32_t index) = 0;
    // Play ends or pauses: the world is written where it belongs.
    virtual SaveOutcome save(const Vec3& playerPosition, uint32_t now) = 0;
};

}  // namespace kw
