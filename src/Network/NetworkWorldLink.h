// The link of a world played on a server: the world shown is the player's
// copy, which changes at once with the player's own actions; the actions
// go to the server, whose answer settles them. Never saved here.
#pragma once

#include <memory>

#include "Network/NetClient.h"
#include "World/IWorldLink.h"

namespace kw {

// How often the player's pose goes out: 20 times a second.
constexpr uint32_t POSE_EVERY_MS = 50;

class NetworkWorldLink : public IWorldLink, public IConnection {
public:
    // client: connected, with the world downloaded.
    explicit NetworkWorldLink(std::unique_ptr<NetClient> client);
    ~NetworkWorldLink() override;

    WorldSimulation& world() override;
    bool tick(uint32_t frameMs, uint32_t now, const PlayerBody& player) override;
    void dig(PlayerBody& player, const BlockPos& t, int32_t face, uint32_t now) override;
    void put(PlayerBody& player, const BlockPos& t, int32_t face, uint8_t& selectedItem, uint32_t now) override;
    void hitAnimal(int32_t index) override;
    SaveOutcome save(const Vec3& playerPosition, uint32_t now) override;
    void attach(IWorldEvents* events) override { client->setEvents(events); }
    IConnection* connection() override { return this; }

    // IConnection
    void look(float yaw_, float pitch_) override {
        yaw = yaw_;
        pitch = pitch_;
    }
    std::vector<OtherPlayer> others() const override;
    std::string lostBecause() const override;
    std::optional<Vec3> takePlacement() override { return client->takePlacement(); }
    void say(const std::string& text, uint32_t now) override;
    std::vector<ChatEntry> takeChat() override { return client->takeChat(); }
    Roster roster() const override;

private:
    std::unique_ptr<NetClient> client;
    uint32_t lastPose = 0;
    float yaw = 0, pitch = 0;
};

}  // namespace kw
