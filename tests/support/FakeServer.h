// A real GameServer over a transport with no socket, hosting a new flat
// world (seed 1) with its herd; the time is the test's, so timeouts and
// limits of seconds take no time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Network/GameServer.h"
#include "Network/NetProtocol.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"
#include "support/FakeServerTransport.h"

namespace kwtest {

using kw::PeerId;

// The server at time `now`.
class FakeServer {
public:
    // The callbacks capture this and run against its members, so the object must stay at the
    // address where it was built.
    explicit FakeServer(const kw::ServerOptions& options = {}) {
        auto owned = std::make_unique<kwtest::FakeServerTransport>();
        // Keep the plain pointer before ownership moves to the server; net is valid only while
        // server lives.
        net = owned.get();
        server = std::make_unique<kw::GameServer>(
            options,
            [this](kw::IWorldEvents* events) {
                auto w = std::make_unique<kw::WorldSimulation>(kw::TERRAIN_FLAT, 1, 1, kw::WorldOptions{true, false},
                                                               now, events);
                w->spawnHerd(kw::Vec3(128.5f, 40.0f, 128.5f));
                return w;
            },
            now, [this](const std::string& line) { log.push_back(line); }, std::move(owned));
        server->listen();
    }
    // Messages are received before the update, both at the same now, so what a test has just
    // queued is handled within this call. Time does not advance here.
    void pump() {
        server->receive(now, 0);
        server->update(now);
    }
    void pass(uint32_t ms) {
        // Time moves in whole 50 ms steps, rounded up: pass(120) pumps three times and adds 150.
        // pass(0) does not pump at all.
        for (uint32_t t = 0; t < ms; t += 50) {
            now += 50;
            pump();
        }
    }
    // A player from `host` that greets as `name`.
    PeerId join(const std::string& name, const std::string& host = "127.0.1.1") {
        // The connection and the hello queue in that order, so one pump handles both. The returned
        // id does not mean the server accepted the player; ask welcomed for that.
        const PeerId p = net->connect(host);
        kw::HelloMessage h;
        h.name = name;
        net->deliver(p, kw::encodeHello(h));
        pump();
        return p;
    }
    // Taking removes the messages, so asking again is false until another Welcome is sent.
    bool welcomed(PeerId p) { return !net->take(p, kw::MessageType::Welcome).empty(); }
    void send(PeerId p, const std::vector<unsigned char>& bytes) {
        net->deliver(p, bytes);
        pump();
    }
    void moveTo(PeerId p, const kw::Vec3& to) {
        kw::MoveMessage m;
        m.pose.x = kw::quantisePosition(to.x);
        m.pose.y = kw::quantisePosition(to.y);
        m.pose.z = kw::quantisePosition(to.z);
        send(p, kw::encodeMove(m));
    }
    // An earlier Placed that was never taken also counts, so empty them before the move under
    // test.
    bool placedBack(PeerId p) { return !net->take(p, kw::MessageType::Placed).empty(); }
    size_t linesWith(const std::string& part) const {
        size_t n = 0;
        // Counts matching lines, not occurrences: a line holding the text twice adds one.
        for (const std::string& l : log) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    kw::Terrain& terrain() { return server->world().getTerrain(); }

    uint32_t now = 100000;
    kwtest::FakeServerTransport* net = nullptr;
    std::unique_ptr<kw::GameServer> server;
    std::vector<std::string> log;
};

}  // namespace kwtest
