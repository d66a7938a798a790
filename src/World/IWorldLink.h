// How the play scene reaches the world it plays in: the player's actions go
// through here, and the world it shows is read from here. In one process
// the link holds the simulation itself (LocalWorldLink); a link over the
// network answers the same calls with a copy kept in step with a server.
// What only a shared world has is its connection (IConnection.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "World/IConnection.h"
#include "World/PlayerBody.h"
#include "World/WorldKeeper.h"

namespace kw {

class IWorldEvents;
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
    // Who hears the world's effects from now on (the scene that shows it).
    virtual void attach(IWorldEvents* /*events*/) {}
    // Others may be in this world (it is joined or hosted): who, what they
    // say, and why play ended. Null when it is played alone; a shared world
    // goes on while this player pauses.
    virtual IConnection* connection() { return nullptr; }
};

}  // namespace kw
