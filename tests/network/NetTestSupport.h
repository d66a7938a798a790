// Loopback play for the network tests: a server in this process, headless
// players, the real server program, and waits that always end.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Network/GameServer.h"
#include "Network/NetClient.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"

namespace kwtest {

inline uint32_t nowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A UDP port free on this machine at the moment of asking.
inline uint16_t freeUdpPort() {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

inline bool playing(const kw::NetClient& c) { return c.phase() == kw::ClientPhase::Playing; }

// As the game does: the player's own world changes at once, then the edit goes out.
inline void act(kw::NetClient& c, kw::PlayerBody& body, const kw::EditMessage& m) {
    const kw::BlockPos t{m.x, m.y, m.z};
    if (m.kind == kw::EditKind::Dig) {
        c.world()->dig(body, t, m.face, nowMs());
    } else {
        uint8_t item = m.item;
        c.world()->put(body, t, m.face, item, nowMs());
    }
    c.sendEdit(m);
}

// A server hosting a new flat world (seed 1) and players, all pumped from here.
class Loopback {
public:
    explicit Loopback(kw::ServerOptions options = {}, int32_t source = kw::TERRAIN_FLAT) {
        options.port = freeUdpPort();
        port = options.port;
        server = std::make_unique<kw::GameServer>(
            options,
            [source](kw::IWorldEvents* events) {
                auto w =
                    std::make_unique<kw::WorldSimulation>(source, 1, 1, kw::WorldOptions{true, true}, nowMs(), events);
                w->spawnHerd(kw::Vec3(128.5f, 40.0f, 128.5f));
                return w;
            },
            nowMs(), [this](const std::string& line) { log.push_back(line); });
        listening = server->listen();
    }

    kw::NetClient& join(const std::string& name, const std::string& password = "") {
        clients.push_back(std::make_unique<kw::NetClient>(nullptr));
        clients.back()->connect("127.0.0.1", port, name, password, nowMs());
        return *clients.back();
    }

    // Services everyone until `done` holds or timeoutMs pass; whether it held.
    bool pumpUntil(const std::function<bool()>& done, uint32_t timeoutMs) {
        const uint32_t start = nowMs();
        while (nowMs() - start < timeoutMs) {
            pumpOnce();
            if (done()) return true;
        }
        return done();
    }
    void pumpFor(uint32_t ms) {
        pumpUntil([] { return false; }, ms);
    }
    void pumpOnce() {
        server->service(nowMs(), 1);
        const uint32_t now = nowMs();
        for (auto& c : clients) {
            c->service(now, 0);
            // As the game's frames do: the others and a cart they ride move smoothly.
            c->smoothOthers(now - lastPump);
        }
        lastPump = now;
    }

    uint16_t port = 0;
    bool listening = false;
    uint32_t lastPump = nowMs();
    std::vector<std::string> log;
    std::unique_ptr<kw::GameServer> server;
    std::vector<std::unique_ptr<kw::NetClient>> clients;
};

}  // namespace kwtest
