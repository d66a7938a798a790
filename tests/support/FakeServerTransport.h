// A server's transport with no socket: the test (or the fuzzer) makes the
// peers' connections, messages and goodbyes, and reads what the server sent
// and whom it hung up on. Time is whatever the caller passes the server.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Network/NetProtocol.h"
#include "Network/ServerTransport.h"

namespace kwtest {

class FakeServerTransport final : public kw::IServerTransport {
public:
    struct Sent {
        kw::PeerId peer;
        std::vector<unsigned char> bytes;
    };

    bool listen(uint16_t, size_t) override { return true; }
    uint16_t port() const override { return 1; }
    bool next(kw::TransportEvent& out, uint32_t) override {
        if (incoming.empty()) return false;
        out = std::move(incoming.front());
        incoming.pop_front();
        return true;
    }
    void send(const std::vector<kw::PeerId>& to, const std::vector<unsigned char>& bytes, uint8_t, bool) override {
        for (kw::PeerId p : to)
            if (open.count(p)) sent.push_back({p, bytes});
    }
    void disconnectLater(kw::PeerId peer) override {
        if (!open.erase(peer)) return;
        ended.insert(peer);
        kw::TransportEvent e;
        e.kind = kw::TransportEvent::Kind::Disconnect;
        e.peer = peer;
        incoming.push_back(e);
    }
    void disconnectNow(kw::PeerId peer) override {
        if (open.erase(peer)) ended.insert(peer);
    }
    void flush() override {}
    uint32_t roundTripMs(kw::PeerId peer) const override { return 10 + peer; }

    // A new connection from `host`; its id.
    kw::PeerId connect(const std::string& host) {
        const kw::PeerId id = ++lastId;
        open.insert(id);
        kw::TransportEvent e;
        e.kind = kw::TransportEvent::Kind::Connect;
        e.peer = id;
        e.host = host;
        e.address = host + ":" + std::to_string(1000 + id);
        incoming.push_back(e);
        return id;
    }
    void deliver(kw::PeerId peer, const std::vector<unsigned char>& bytes) {
        if (!open.count(peer)) return;
        kw::TransportEvent e;
        e.kind = kw::TransportEvent::Kind::Receive;
        e.peer = peer;
        e.bytes = bytes;
        incoming.push_back(e);
    }
    // The peer hangs up.
    void leave(kw::PeerId peer) {
        if (!open.erase(peer)) return;
        kw::TransportEvent e;
        e.kind = kw::TransportEvent::Kind::Disconnect;
        e.peer = peer;
        incoming.push_back(e);
    }
    // What was sent to `peer` of this message type, since the last take.
    std::vector<std::vector<unsigned char>> take(kw::PeerId peer, kw::MessageType type) {
        std::vector<std::vector<unsigned char>> out;
        std::vector<Sent> rest;
        for (Sent& s : sent) {
            if (s.peer == peer && !s.bytes.empty() && s.bytes[0] == static_cast<unsigned char>(type))
                out.push_back(std::move(s.bytes));
            else
                rest.push_back(std::move(s));
        }
        sent.swap(rest);
        return out;
    }
    bool isOpen(kw::PeerId peer) const { return open.count(peer) > 0; }

    std::deque<kw::TransportEvent> incoming;
    std::vector<Sent> sent;
    std::set<kw::PeerId> open;
    std::set<kw::PeerId> ended;
    kw::PeerId lastId = 0;
};

}  // namespace kwtest
