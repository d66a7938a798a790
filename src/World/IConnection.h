// What a world played with others has besides the world: who else is on
// and where they stand, what they say, where the server put this player
// back, and why play ended. A world played alone has none (its link's
// connection() is null).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Vec.h"

namespace kw {

// Another player in the same world, as this player sees it.
struct OtherPlayer {
    std::string name;
    Vec3 eye;
    float yaw = 0;  // radians about y
};

// A chat line as it came: a player's ("<Bob> hello") or the server's own
// ("* Bob joined").
struct ChatEntry {
    bool fromServer = false;
    std::string from;
    std::string text;
};

// Who is on, as the player list shows it.
struct RosterLine {
    std::string name;
    uint32_t roundTripMs = 0;
    bool own = false;  // this player
};
struct Roster {
    std::string serverName;
    int32_t maxPlayers = 0;
    std::vector<RosterLine> players;
};

class IConnection {
public:
    virtual ~IConnection() = default;
    // Where the player looks (radians), for the others to see.
    virtual void look(float yaw, float pitch) = 0;
    virtual std::vector<OtherPlayer> others() const = 0;
    // Why play must end ("Server closed", "Connection lost", ...); empty
    // while it goes on.
    virtual std::string lostBecause() const = 0;
    // Where the world put the player back (a move a server refused), once.
    virtual std::optional<Vec3> takePlacement() = 0;
    // A line the player typed, for everyone.
    virtual void say(const std::string& text, uint32_t now) = 0;
    // The lines heard since the last take, in order.
    virtual std::vector<ChatEntry> takeChat() = 0;
    virtual Roster roster() const = 0;
};

}  // namespace kw
