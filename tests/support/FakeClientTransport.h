// A player's transport with no socket: the test (or the fuzzer) plays the
// server, answering, sending messages and hanging up, and reads what the
// player sent and how the player ended the connection.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Network/ClientTransport.h"
#include "Network/NetProtocol.h"

namespace kwtest {

class FakeClientTransport final : public kw::IClientTransport {
public:
    struct Sent {
        std::vector<unsigned char> bytes;
        uint8_t channel;
        bool reliable;
    };

    bool connect(const std::string& host, uint16_t port) override {
        connectedTo = host + ":" + std::to_string(port);
        open = reachable;
        return reachable;
    }
    bool next(kw::ClientEvent& out, uint32_t) override {
        if (incoming.empty()) return false;
        out = std::move(incoming.front());
        incoming.pop_front();
        if (out.kind == kw::ClientEvent::Kind::Disconnect || out.kind == kw::ClientEvent::Kind::Lost) open = false;
        return true;
    }
    bool send(const std::vector<unsigned char>& bytes, uint8_t channel, bool reliable) override {
        if (!open) return false;
        sent.push_back({bytes, channel, reliable});
        return true;
    }
    // As ENet does, nothing more is heard from a connection ended here.
    void disconnectNow() override { end(hungUp); }
    void abandon() override { end(abandoned); }
    void flush() override {}
    uint64_t wireBytesIn() const override { return 0; }
    uint64_t wireBytesOut() const override { return 0; }

    void push(kw::ClientEvent::Kind kind, std::vector<unsigned char> bytes = {}) {
        kw::ClientEvent e;
        e.kind = kind;
        e.bytes = std::move(bytes);
        incoming.push_back(std::move(e));
    }
    void answer() { push(kw::ClientEvent::Kind::Connect); }
    void deliver(std::vector<unsigned char> bytes) { push(kw::ClientEvent::Kind::Receive, std::move(bytes)); }
    // What the player sent of this message type, since the last take.
    std::vector<Sent> take(kw::MessageType type) {
        std::vector<Sent> out, rest;
        for (Sent& s : sent) {
            if (!s.bytes.empty() && s.bytes[0] == static_cast<unsigned char>(type))
                out.push_back(std::move(s));
            else
                rest.push_back(std::move(s));
        }
        sent.swap(rest);
        return out;
    }

    // Set false before connecting: the host name does not resolve.
    bool reachable = true;
    std::string connectedTo;
    bool open = false;
    bool hungUp = false;     // the player said goodbye
    bool abandoned = false;  // the player left without a word
    std::deque<kw::ClientEvent> incoming;
    std::vector<Sent> sent;

private:
    void end(bool& how) {
        if (open) how = true;
        open = false;
        incoming.clear();
    }
};

}  // namespace kwtest
