// How a player reaches a server: one connection, whole messages in and
// out, on the game's channels. The real transport is ENet's
// (EnetClientTransport.cpp, the one file that sees ENet for the player);
// tests plug in one of their own, so that the client's handling of what a
// server sends runs without a socket.
//
// The transport bounds what a server can make it hold: no message longer
// than the protocol's largest is put together or waited for, and a server
// that announces a longer one is hung up on (a Lost event). What the
// messages mean is the client's business.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kw {

struct ClientEvent {
    // Connect: the server answered. Receive: one whole message came.
    // Disconnect: the connection ended (the server hung up or stopped
    // answering). Lost: the transport hung up on a server that announced a
    // message longer than any we take.
    enum class Kind : uint8_t { Connect, Receive, Disconnect, Lost };
    Kind kind = Kind::Receive;
    std::vector<unsigned char> bytes;  // Receive only
};

class IClientTransport {
public:
    virtual ~IClientTransport() = default;
    // Starts connecting; false when the host name does not resolve or no
    // connection can be begun. Once per transport.
    virtual bool connect(const std::string& host, uint16_t port) = 0;
    // The next event of a round, false when the round has no more: the
    // first call of a round waits up to waitMs and takes in what arrived,
    // the following ones hand out the rest.
    virtual bool next(ClientEvent& out, uint32_t waitMs) = 0;
    // Queues one message; false when there is no connection to send on.
    virtual bool send(const std::vector<unsigned char>& bytes, uint8_t channel, bool reliable) = 0;
    // Tells the server and ends the connection at once: no event follows.
    virtual void disconnectNow() = 0;
    // Ends the connection at once without a word to the server, as a
    // killed process would: no event follows.
    virtual void abandon() = 0;
    virtual void flush() = 0;
    // All the transport put on the wire and took from it, headers included.
    virtual uint64_t wireBytesIn() const = 0;
    virtual uint64_t wireBytesOut() const = 0;
};

std::unique_ptr<IClientTransport> makeEnetClientTransport();

}  // namespace kw
