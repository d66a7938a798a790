/*
 * Plays a hosted world directly on the server's own simulation and drives that server from the
 * game's frames. Each tick places the host among the players and then runs the network and the
 * world once.
 */
#include "Network/HostedWorldLink.h"

#include "World/WorldSimulation.h"

namespace kw {

HostedWorldLink::HostedWorldLink(const ServerOptions& options,
                                 const std::function<std::unique_ptr<WorldSimulation>(IWorldEvents*)>& makeWorld,
                                 uint32_t now, const std::string& hostName_, GameServer::LogLine log)
    : server(std::make_unique<GameServer>(options, makeWorld, now, std::move(log))), hostName(hostName_), lastNow(now) {
    serving = server->listen();
    server->setHost(hostName, nullptr);
}

// A destructor is given no time, so the shutdown uses that of the last tick, or of the
// construction when no tick came.
HostedWorldLink::~HostedWorldLink() { server->shutdown(lastNow); }

bool HostedWorldLink::tick(uint32_t, uint32_t now, const PlayerBody& player) {
    lastNow = now;
    // Placed before the service, so that what goes out carries this frame's pose; the wait of 0
    // keeps the frame from blocking.
    server->placeHost(player.position, yaw, pitch, player.riding);
    server->service(now, 0);
    return server->autosaveTried();
}

void HostedWorldLink::dig(PlayerBody& player, const BlockPos& t, int32_t face, uint32_t now) {
    server->hostActing(true);
    world().dig(player, t, face, now);
    server->hostActing(false);
}

void HostedWorldLink::put(PlayerBody& player, const BlockPos& t, int32_t face, uint8_t& selectedItem, uint32_t now) {
    server->hostActing(true);
    world().put(player, t, face, selectedItem, now);
    server->hostActing(false);
}

void HostedWorldLink::hitAnimal(int32_t index) { world().hitAnimal(index); }

SaveOutcome HostedWorldLink::save(const Vec3& playerPosition, uint32_t now) {
    return world().save(playerPosition, now);
}

}  // namespace kw
