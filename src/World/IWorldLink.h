// How the play scene reaches the world it plays in: the player's actions go
// through here, and the world it shows is read from here. In one process
// the link holds the simulation itself (LocalWorldLink); a link over the
// network answers the same calls with a copy kept in step with a server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "World/PlayerBody.h"
#include "World/WorldKeeper.h"

namespace kw {

class IWorldEvents;
class WorldSimulation;

// Another player in the same world, as this player sees it.
struct OtherPlayer {
    std::string name;
    Vec3 eye;
    float yaw = 0;  // radians about y
};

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
    // Where the player looks (radians), for the others to see.
    virtual void look(float /*yaw*/, float /*pitch*/) {}
    // Other players may be in this world (it is joined or hosted): it goes
    // on while this player pauses.
    virtual bool isShared() const { return false; }
    // The other players of the world; none when it is played alone.
    virtual std::vector<OtherPlayer> others() const { return {}; }
    // Why play must end ("Server closed", "Connection lost", ...); empty
    // while it goes on.
    virtual std::string lostBecause() const { return {}; }
    // Where the world put the player back (a move a server refused), once.
    virtual std::optional<Vec3> takePlacement() { return std::nullopt; }
};

}  // namespace kw
