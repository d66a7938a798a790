// The link of a world the game hosts: the world is the server's own, played
// here directly, and served to the players who join over the network.
// When play ends the players are told and the world is saved.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Network/GameServer.h"
#include "World/IWorldLink.h"

namespace kw {

class HostedWorldLink : public IWorldLink, public IConnection {
public:
    HostedWorldLink(const ServerOptions& options,
                    const std::function<std::unique_ptr<WorldSimulation>(IWorldEvents*)>& makeWorld, uint32_t now,
                    const std::string& hostName, GameServer::LogLine log);
    ~HostedWorldLink() override;

    // Whether the port could be bound; the world plays either way.
    bool isServing() const { return serving; }
    // The port it listens on (0: none).
    uint16_t port() const { return server->boundPort(); }

    WorldSimulation& world() override { return server->world(); }
    bool tick(uint32_t frameMs, uint32_t now, const PlayerBody& player) override;
    void dig(PlayerBody& player, const BlockPos& t, int32_t face, uint32_t now) override;
    void put(PlayerBody& player, const BlockPos& t, int32_t face, uint8_t& selectedItem, uint32_t now) override;
    void hitAnimal(int32_t index) override;
    SaveOutcome save(const Vec3& playerPosition, uint32_t now) override;
    void attach(IWorldEvents* events) override { server->setHost(hostName, events); }
    IConnection* connection() override { return this; }

    // IConnection: the host plays on the server's own machine, under its
    // players' rules.
    void look(float yaw_, float pitch_) override {
        yaw = yaw_;
        pitch = pitch_;
    }
    std::vector<OtherPlayer> others() const override { return server->others(); }
    std::string lostBecause() const override { return {}; }
    std::optional<Vec3> takePlacement() override { return std::nullopt; }
    void say(const std::string& text, uint32_t now) override { server->hostSay(text, now); }
    std::vector<ChatEntry> takeChat() override;
    Roster roster() const override;

    GameServer& gameServer() { return *server; }

private:
    std::unique_ptr<GameServer> server;
    std::string hostName;
    bool serving = false;
    float yaw = 0, pitch = 0;
    uint32_t lastNow = 0;
    // Where the host last stood: an animal is hit from there.
    PlayerBody hostBody;
};

}  // namespace kw
