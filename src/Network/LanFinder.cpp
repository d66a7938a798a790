/*
 * Finds servers by sending discovery queries over UDP, by broadcast or to one host, and listing
 * those that answer. Everything runs from poll: it expires silent servers, sends a query when one
 * is due, then reads what has arrived. The nonce ties answers to the latest query, whose send time
 * also gives the round trip.
 */
#include "Network/LanFinder.h"

#include <enet/enet.h>

#include <random>

#include "Core/ServerAddress.h"

namespace kw {

namespace {
// Datagrams read in one poll at most: a flood costs a bounded frame.
constexpr int READS_PER_POLL = 64;
}  // namespace

bool lanTargetFrom(const char* value, LanTarget& out) {
    out = LanTarget();
    if (!value) {
        for (uint16_t i = 0; i < LAN_PORTS; ++i) out.ports.push_back(static_cast<uint16_t>(DEFAULT_SERVER_PORT + i));
        return true;
    }
    const std::string text = value;
    uint16_t port = DEFAULT_SERVER_PORT;
    if (!parseServerAddress(text, out.host, port)) return false;
    // Port alone cannot tell a typed default from none given, so the colon decides: one port with
    // it, LAN_PORTS consecutive ones without.
    if (text.find(':') != std::string::npos) {
        out.ports.push_back(port);
    } else {
        for (uint16_t i = 0; i < LAN_PORTS; ++i) out.ports.push_back(static_cast<uint16_t>(DEFAULT_SERVER_PORT + i));
    }
    return true;
}

void LanServerList::heard(const std::string& address, const DiscoveryAnswer& answer, uint32_t roundTripMs,
                          uint32_t nowMs) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].address != address) continue;
        list[i].answer = answer;
        list[i].roundTripMs = roundTripMs;
        heardAt[i] = nowMs;
        return;
    }
    // A full list turns away new addresses, while known ones are still updated above.
    if (list.size() >= LAN_MAX_SERVERS) return;
    list.push_back({address, answer, roundTripMs});
    heardAt.push_back(nowMs);
}

bool LanServerList::expire(uint32_t nowMs) {
    bool changed = false;
    // Walks backwards so that erasing shifts only entries already checked; list and heardAt share
    // indices and must shrink together.
    for (size_t i = list.size(); i-- > 0;) {
        if (nowMs - heardAt[i] <= LAN_QUERY_EVERY_MS + LAN_ANSWER_WITHIN_MS) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        heardAt.erase(heardAt.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
    }
    return changed;
}

struct LanFinder::Socket {
    // ENET_SOCKET_NULL marks a finder that could not open or bind; poll then does nothing.
    ENetSocket handle = ENET_SOCKET_NULL;
};

LanFinder::LanFinder(const LanTarget& target_) : socket(std::make_unique<Socket>()), target(target_) {
    enet_initialize();
    socket->handle = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket->handle == ENET_SOCKET_NULL) return;
    enet_socket_set_option(socket->handle, ENET_SOCKOPT_NONBLOCK, 1);
    // The system refuses sends to the broadcast address without this option.
    if (target.host.empty()) enet_socket_set_option(socket->handle, ENET_SOCKOPT_BROADCAST, 1);
    ENetAddress any;
    any.host = ENET_HOST_ANY;
    any.port = 0;
    if (enet_socket_bind(socket->handle, &any) < 0) {
        enet_socket_destroy(socket->handle);
        socket->handle = ENET_SOCKET_NULL;
    }
    nonce = std::random_device()();
}

LanFinder::~LanFinder() {
    if (socket->handle != ENET_SOCKET_NULL) enet_socket_destroy(socket->handle);
    enet_deinitialize();
}

bool LanFinder::poll(uint32_t nowMs) {
    if (socket->handle == ENET_SOCKET_NULL) return false;
    bool changed = list.expire(nowMs);
    // The first poll asks at once, as askedAt means nothing until then.
    if (!asked || nowMs - askedAt >= LAN_QUERY_EVERY_MS) {
        ++nonce;
        asked = true;
        askedAt = nowMs;
        ENetAddress to;
        to.host = ENET_HOST_BROADCAST;
        // A numeric address is tried first, then a name lookup, which can block. On failure the
        // next try waits a full LAN_QUERY_EVERY_MS, as askedAt is already set.
        if (!target.host.empty() && enet_address_set_host_ip(&to, target.host.c_str()) != 0 &&
            enet_address_set_host(&to, target.host.c_str()) != 0)
            return changed;
        const auto query = encodeDiscoveryQuery(nonce);
        ENetBuffer buffer;
        buffer.data = const_cast<uint8_t*>(query.data());
        buffer.dataLength = query.size();
        for (uint16_t port : target.ports) {
            to.port = port;
            if (enet_socket_send(socket->handle, &to, &buffer, 1) > 0) ++sent;
        }
    }
    for (int i = 0; i < READS_PER_POLL; ++i) {
        // The spare byte keeps an overlong datagram from passing as one of the greatest length.
        uint8_t bytes[DISCOVERY_ANSWER_MAX_BYTES + 1];
        ENetBuffer buffer;
        buffer.data = bytes;
        buffer.dataLength = sizeof bytes;
        ENetAddress from;
        const int got = enet_socket_receive(socket->handle, &from, &buffer, 1);
        if (got == 0) break;
        if (got < 0) continue;  // a datagram too long for any answer, or an error
        const auto answer = decodeDiscoveryAnswer(bytes, static_cast<size_t>(got));
        // Only answers to the latest query, and only within its second.
        if (!answer || answer->nonce != nonce || nowMs - askedAt > LAN_ANSWER_WITHIN_MS) continue;
        char host[64] = "?";
        enet_address_get_host_ip(&from, host, sizeof host);
        // Asked at 1000 and read at 1016 gives 16 ms, the wait for this poll included. The port in
        // the key keeps servers on one machine apart.
        list.heard(std::string(host) + ":" + std::to_string(from.port), *answer, nowMs - askedAt, nowMs);
        changed = true;
    }
    return changed;
}

}  // namespace kw
