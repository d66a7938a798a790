// How a server reaches its players: connections known by an id of ours,
// whole messages in and out, on the game's channels. The real transport is
// ENet's (EnetServerTransport.cpp, the one file that sees ENet for the
// server); tests and the fuzzer plug in one of their own, so that the
// server's handling, ticks and limits run without a socket.
//
// The transport bounds what a peer can make it hold: no message longer than
// the protocol's largest is buffered, and half-open handshakes cannot fill
// its table of connections. Which peers to keep is the server's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Network/Discovery.h"

namespace kw {

using PeerId = uint32_t;

struct TransportEvent {
    enum class Kind : uint8_t { Connect, Receive, Disconnect };
    Kind kind = Kind::Receive;
    PeerId peer = 0;
    // Connect: where the peer is, its host without the port and with it.
    std::string host;
    std::string address;
    // Receive: one whole message.
    std::vector<unsigned char> bytes;
};

class IServerTransport {
public:
    virtual ~IServerTransport() = default;
    // Opens the port (0: any free one) for this many connections at once;
    // false when it cannot.
    virtual bool listen(uint16_t port, size_t connections) = 0;
    virtual uint16_t port() const = 0;
    // The next event, waiting up to waitMs when none is there yet; false
    // when there is none.
    virtual bool next(TransportEvent& out, uint32_t waitMs) = 0;
    // One message to each of `to` (shared, when the transport can).
    virtual void send(const std::vector<PeerId>& to, const std::vector<unsigned char>& bytes, uint8_t channel,
                      bool reliable) = 0;
    // Ends a connection once what was sent to it went out: a Disconnect
    // event follows.
    virtual void disconnectLater(PeerId peer) = 0;
    // Ends a connection at once: no event follows.
    virtual void disconnectNow(PeerId peer) = 0;
    virtual void flush() = 0;
    // The peer's round trip as last measured, in milliseconds; 0 when unknown.
    virtual uint32_t roundTripMs(PeerId peer) const = 0;
    // What the port answers to a discovery query from now on (the nonce is
    // the query's), through a DiscoveryLimiter read at nowMs. A transport
    // without a local network to answer ignores it.
    virtual void advertise(const DiscoveryAnswer& answer, uint32_t nowMs) {
        (void)answer;
        (void)nowMs;
    }
};

std::unique_ptr<IServerTransport> makeEnetServerTransport();

}  // namespace kw
