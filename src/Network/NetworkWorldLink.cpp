/*
 * Applies the player's actions to the client's local copy of the world and passes them to the
 * server as edit messages. dig, put and hitAnimal change the simulation before they send, while
 * tick drives the connection, the outgoing poses and the smoothing of the other players. All of it
 * goes through the one NetClient the link owns, which must hold a world whenever world() is
 * called.
 */
#include "Network/NetworkWorldLink.h"

#include "World/AnimalHerd.h"
#include "World/WorldEdit.h"
#include "World/WorldSimulation.h"

namespace kw {

NetworkWorldLink::NetworkWorldLink(std::unique_ptr<NetClient> client_) : client(std::move(client_)) {}

NetworkWorldLink::~NetworkWorldLink() { client->disconnect(); }

WorldSimulation& NetworkWorldLink::world() { return *client->world(); }

bool NetworkWorldLink::tick(uint32_t frameMs, uint32_t now, const PlayerBody& player) {
    client->service(now, 0);
    // Unsigned subtraction keeps the interval right when the clock wraps. With lastPose at 1000, a
    // tick at 1049 sends nothing and one at 1050 does.
    if (now - lastPose >= POSE_EVERY_MS) {
        client->sendPose(player.position, yaw, pitch, player.riding);
        lastPose = now;
    }
    client->smoothOthers(frameMs);
    return false;
}

void NetworkWorldLink::dig(PlayerBody& player, const BlockPos& t, int32_t face, uint32_t now) {
    world().dig(player, t, face, now);
    EditMessage m;
    m.kind = EditKind::Dig;
    m.x = static_cast<int16_t>(t.x);
    m.y = static_cast<int16_t>(t.y);
    m.z = static_cast<int16_t>(t.z);
    m.face = static_cast<uint8_t>(face);
    client->sendEdit(m);
}

void NetworkWorldLink::put(PlayerBody& player, const BlockPos& t, int32_t face, uint8_t& selectedItem, uint32_t now) {
    EditMessage m;
    m.kind = EditKind::Put;
    m.x = static_cast<int16_t>(t.x);
    m.y = static_cast<int16_t>(t.y);
    m.z = static_cast<int16_t>(t.z);
    m.face = static_cast<uint8_t>(face);
    m.item = selectedItem;  // as held before the put changes it
    world().put(player, t, face, selectedItem, now);
    client->sendEdit(m);
}

void NetworkWorldLink::hitAnimal(int32_t index) {
    // The bounds also protect the narrowing below: an index of -1 would go out as animal 65535.
    if (index < 0 || index >= world().getHerd().count()) return;
    world().hitAnimal(index);
    EditMessage m;
    m.kind = EditKind::HitAnimal;
    m.animal = static_cast<uint16_t>(index);
    client->sendEdit(m);
}

SaveOutcome NetworkWorldLink::save(const Vec3&, uint32_t) { return SaveOutcome::NothingChanged; }

std::vector<OtherPlayer> NetworkWorldLink::others() const {
    std::vector<OtherPlayer> out;
    for (const auto& entry : client->others()) {
        // Entries not marked seen are left out of the result.
        if (entry.second.seen) out.push_back(OtherPlayer{entry.second.name, entry.second.shown, entry.second.yaw});
    }
    return out;
}

void NetworkWorldLink::say(const std::string& text, uint32_t) { client->sendSay(text); }

Roster NetworkWorldLink::roster() const { return client->roster(); }

std::string NetworkWorldLink::lostBecause() const {
    // An empty string stands for a connection that has not ended.
    return client->phase() == ClientPhase::Ended ? client->endReason() : std::string();
}

}  // namespace kw
