// Finding servers on the local network from the Join screen: a discovery
// query every two seconds to the broadcast address, on the ports a server
// takes (27360 and the few after it, where a second server on one machine
// goes), and the answers that come within a second of it, each with its
// round trip. The environment's KWADERHOLM_LAN_ADDRESS ("HOST" or
// "HOST:PORT") replaces the broadcast address, and with a port asks that
// one port alone. The finder reads no clock: the time comes in. Answers are
// outside input and pass the discovery decoder; at most a bounded number
// of datagrams is read per poll and of servers listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Network/Discovery.h"

namespace kw {

constexpr uint32_t LAN_QUERY_EVERY_MS = 2000;
constexpr uint32_t LAN_ANSWER_WITHIN_MS = 1000;
// The ports asked without KWADERHOLM_LAN_ADDRESS's port: 27360 and the three after it.
constexpr uint16_t LAN_PORTS = 4;
constexpr size_t LAN_MAX_SERVERS = 16;

struct LanServer {
    std::string address;  // "HOST:PORT" of the answer's sender
    DiscoveryAnswer answer;
    uint32_t roundTripMs = 0;
};

// Where the queries go.
struct LanTarget {
    std::string host;  // empty: the broadcast address
    std::vector<uint16_t> ports;
};

// From KWADERHOLM_LAN_ADDRESS's value (null: unset); nothing for a value that is no address.
bool lanTargetFrom(const char* value, LanTarget& out);

// The list as it shows: the answers seen within LAN_QUERY_EVERY_MS +
// LAN_ANSWER_WITHIN_MS, by address, the latest of each.
class LanServerList {
public:
    // An answer from address, seen at nowMs.
    void heard(const std::string& address, const DiscoveryAnswer& answer, uint32_t roundTripMs, uint32_t nowMs);
    // Forgets the servers not heard lately; true when one went.
    bool expire(uint32_t nowMs);
    const std::vector<LanServer>& servers() const { return list; }

private:
    std::vector<LanServer> list;
    std::vector<uint32_t> heardAt;  // beside list
};

class LanFinder {
public:
    // A finder without a socket (none could be opened) asks nothing and lists nothing.
    explicit LanFinder(const LanTarget& target);
    ~LanFinder();
    LanFinder(const LanFinder&) = delete;
    LanFinder& operator=(const LanFinder&) = delete;

    // Asks when due and reads the answers that came; true when the list changed.
    bool poll(uint32_t nowMs);
    const std::vector<LanServer>& servers() const { return list.servers(); }
    // Queries sent so far (each port's datagram counts).
    uint32_t queriesSent() const { return sent; }

private:
    struct Socket;
    std::unique_ptr<Socket> socket;
    LanTarget target;
    LanServerList list;
    uint32_t nonce = 0;
    uint32_t askedAt = 0;
    bool asked = false;
    uint32_t sent = 0;
};

}  // namespace kw
