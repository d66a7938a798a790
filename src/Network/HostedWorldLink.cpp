/*
 * Plays a world directly on the GameServer it owns, turning the host's digs, puts and hits into
 * edit messages for hostEdit. Each tick stores the host's body and the time, then lets the server
 * work. hitAnimal relies on both, as its caller passes neither, and the destructor shuts down with
 * the stored time.
 */
#include "Network/HostedWorldLink.h"

#include "World/WorldSimulation.h"

namespace kw {

HostedWorldLink::HostedWorldLink(const ServerOptions& options,
                                 const std::function<std::unique_ptr<WorldSimulation>(IWorldEvents*)>& makeWorld,
                                 uint32_t now, const std::string& hostName_, GameServer::LogLine log)
    : server(std::make_unique<GameServer>(options, makeWorld, now, std::move(log))), hostName(hostName_), lastNow(now) {
    serving = server->listen();
    // No viewer yet: attach sets the host again with the events to report to.
    server->setHost(hostName, nullptr);
}

HostedWorldLink::~HostedWorldLink() { server->shutdown(lastNow); }

bool HostedWorldLink::tick(uint32_t, uint32_t now, const PlayerBody& player) {
    lastNow = now;
    hostBody = player;
    // Placed before service, so the server works with where the host stands this frame; the wait
    // of 0 keeps the frame from blocking.
    server->placeHost(player.position, yaw, pitch, player.riding);
    server->service(now, 0);
    return server->autosaveTried();
}

namespace {
EditMessage editAt(EditKind kind, const BlockPos& t, int32_t face, uint8_t item) {
    EditMessage m;
    m.kind = kind;
    m.x = static_cast<int16_t>(t.x);
    m.y = static_cast<int16_t>(t.y);
    m.z = static_cast<int16_t>(t.z);
    m.face = static_cast<uint8_t>(face);
    m.item = item;
    return m;
}
}  // namespace

void HostedWorldLink::dig(PlayerBody& player, const BlockPos& t, int32_t face, uint32_t now) {
    uint8_t none = 0;
    server->hostEdit(player, editAt(EditKind::Dig, t, face, 0), none, now);
}

void HostedWorldLink::put(PlayerBody& player, const BlockPos& t, int32_t face, uint8_t& selectedItem, uint32_t now) {
    // The item goes in by value in the message and by reference beside it, so the server can
    // change what the host holds.
    server->hostEdit(player, editAt(EditKind::Put, t, face, selectedItem), selectedItem, now);
}

void HostedWorldLink::hitAnimal(int32_t index) {
    // The message holds 16 bits: 65536 would wrap to 0 and name another animal.
    if (index < 0 || index > 0xFFFF) return;
    EditMessage m;
    m.kind = EditKind::HitAnimal;
    m.animal = static_cast<uint16_t>(index);
    uint8_t none = 0;
    server->hostEdit(hostBody, m, none, lastNow);
}

std::vector<ChatEntry> HostedWorldLink::takeChat() {
    std::vector<ChatEntry> out;
    for (HeardLine& l : server->takeHostLines())
        out.push_back(ChatEntry{l.kind == ChatKind::Server, std::move(l.from), std::move(l.text)});
    return out;
}

Roster HostedWorldLink::roster() const {
    Roster r;
    r.serverName = server->settings().name;
    r.maxPlayers = server->settings().maxPlayers;
    for (const RosterRow& row : server->roster())
        r.players.push_back(RosterLine{row.name, row.roundTripMs, row.id == HOST_PLAYER_ID});
    return r;
}

SaveOutcome HostedWorldLink::save(const Vec3& playerPosition, uint32_t now) {
    // Asks the world itself, since the server's saveNow yields only a bool.
    return world().save(playerPosition, now);
}

}  // namespace kw
