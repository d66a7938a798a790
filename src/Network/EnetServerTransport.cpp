/*
 * Runs the server's ENet host and hides its peers behind numeric ids. listen opens the host, then
 * next is called in rounds: it services the network, gives new connections an id and reports
 * connects, messages and disconnects. peers leads from id to ENet peer and peer->data holds the id
 * for the way back; the two are set and cleared together. The same socket also answers discovery
 * queries, which intercept picks out while next is servicing, using the answer and clock last
 * given to advertise.
 */
#include <enet/enet.h>

#include <map>
#include <optional>
#include <vector>

#include "Network/NetProtocol.h"
#include "Network/ServerTransport.h"

namespace kw {

namespace {

// A player that stops answering is gone within five seconds.
constexpr uint32_t PEER_TIMEOUT_MIN_MS = 2000;
constexpr uint32_t PEER_TIMEOUT_MAX_MS = 5000;

class EnetServerTransport;
// The transport whose host is being serviced: ENet's hook for datagrams
// that are not its own carries no pointer of ours.
thread_local EnetServerTransport* servicing = nullptr;

std::string hostText(const ENetAddress& a) {
    char host[64] = "?";
    enet_address_get_host_ip(&a, host, sizeof host);
    return host;
}

class EnetServerTransport final : public IServerTransport {
public:
    EnetServerTransport() { enet_initialize(); }
    ~EnetServerTransport() override {
        if (host) enet_host_destroy(host);
        enet_deinitialize();
    }
    EnetServerTransport(const EnetServerTransport&) = delete;
    EnetServerTransport& operator=(const EnetServerTransport&) = delete;

    bool listen(uint16_t port, size_t connections) override {
        ENetAddress address;
        address.host = ENET_HOST_ANY;
        address.port = port;
        host = enet_host_create(&address, connections, CHANNEL_COUNT, 0, 0);
        if (!host) return false;
        // Nothing longer than the largest message is put together, nor more
        // than that held for one peer.
        host->maximumPacketSize = MAX_MESSAGE_BYTES;
        host->maximumWaitingData = MAX_MESSAGE_BYTES;
        host->intercept = &EnetServerTransport::intercept;
        return true;
    }

    uint16_t port() const override { return host ? host->address.port : 0; }

    bool next(TransportEvent& out, uint32_t waitMs) override {
        if (!host) return false;
        ENetEvent event;
        // The first look of a round waits; the others take what is there.
        servicing = this;
        // enet_host_service receives the datagrams and calls intercept from inside; servicing is
        // set around this call alone, so the hook finds the right transport and no stale pointer
        // remains.
        const int got = serviced ? enet_host_check_events(host, &event) : enet_host_service(host, &event, waitMs);
        servicing = nullptr;
        serviced = true;
        if (got <= 0) {
            // An empty queue or an error ends the round, and the following call services the
            // network again.
            serviced = false;
            return false;
        }
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // Counting from 1 leaves 0 to mean no id, which idOf yields for null data. ENet
                // reuses its peer slots, but a player who reconnects gets a new number.
                const PeerId id = ++lastId;
                event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                peers[id] = event.peer;
                enet_peer_timeout(event.peer, 0, PEER_TIMEOUT_MIN_MS, PEER_TIMEOUT_MAX_MS);
                out.kind = TransportEvent::Kind::Connect;
                out.peer = id;
                out.host = hostText(event.peer->address);
                out.address = out.host + ":" + std::to_string(event.peer->address.port);
                out.bytes.clear();
                return true;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                out.kind = TransportEvent::Kind::Receive;
                out.peer = idOf(event.peer);
                out.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                // A message from a peer without an id is dropped and the next event taken;
                // serviced is already set, so this does not wait.
                return out.peer != 0 || next(out, 0);
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                out.kind = TransportEvent::Kind::Disconnect;
                // Read before data is cleared below. Erasing 0 removes nothing, as no entry has
                // that id.
                out.peer = idOf(event.peer);
                peers.erase(out.peer);
                event.peer->data = nullptr;
                return out.peer != 0 || next(out, 0);
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
        return next(out, 0);
    }

    void send(const std::vector<PeerId>& to, const std::vector<unsigned char>& bytes, uint8_t channel,
              bool reliable) override {
        // One packet for all: ENet counts its references and frees it after the last send.
        ENetPacket* packet = nullptr;
        for (PeerId id : to) {
            auto it = peers.find(id);
            if (it == peers.end()) continue;
            // Created for the first recipient found, so a list of departed ids allocates nothing.
            if (!packet)
                packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
            enet_peer_send(it->second, channel, packet);
        }
        // No references means that ENet accepted none of the sends, so the packet is still ours to
        // free.
        if (packet && packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void disconnectLater(PeerId id) override {
        auto it = peers.find(id);
        // ENet sends what is queued first. The entry stays in peers until next reports the
        // Disconnect event.
        if (it != peers.end()) enet_peer_disconnect_later(it->second, 0);
    }

    void disconnectNow(PeerId id) override {
        auto it = peers.find(id);
        if (it == peers.end()) return;
        // No Disconnect event follows an immediate cut, so the id and the map entry are cleared
        // here.
        it->second->data = nullptr;
        enet_peer_disconnect_now(it->second, 0);
        peers.erase(it);
    }

    void flush() override {
        if (host) enet_host_flush(host);
    }

    uint32_t roundTripMs(PeerId id) const override {
        auto it = peers.find(id);
        return it == peers.end() ? 0 : it->second->roundTripTime;
    }

    void advertise(const DiscoveryAnswer& answer, uint32_t nowMs) override {
        advertised = answer;
        advertising = true;
        // The limiter's time moves on with these calls alone: if they stop, its windows do not
        // end, and a sender gets no more than the four answers of the current one.
        clockMs = nowMs;
    }

    // A discovery query is answered (when the limiter lets it) and taken
    // from ENet; every other datagram is ENet's.
    static int ENET_CALLBACK intercept(ENetHost* host, ENetEvent*) {
        const std::optional<uint32_t> nonce = decodeDiscoveryQuery(host->receivedData, host->receivedDataLength);
        // Zero leaves the datagram to ENet, while 1 tells ENet to skip it.
        if (!nonce) return 0;
        EnetServerTransport* self = servicing;
        // A query that comes before the first advertise is swallowed without an answer.
        if (!self || !self->advertising) return 1;
        const ENetAddress& from = host->receivedAddress;
        if (!self->limiter.allow(from.host, from.port, self->clockMs)) return 1;
        DiscoveryAnswer answer = self->advertised;
        answer.nonce = *nonce;
        std::vector<uint8_t> bytes = encodeDiscoveryAnswer(answer);
        ENetBuffer buffer;
        buffer.data = bytes.data();
        buffer.dataLength = bytes.size();
        // Sent on ENet's own socket, so the answer comes from the port the player would connect
        // to.
        enet_socket_send(host->socket, &from, &buffer, 1);
        return 1;
    }

private:
    static PeerId idOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data)); }

    ENetHost* host = nullptr;
    std::map<PeerId, ENetPeer*> peers;
    PeerId lastId = 0;
    bool serviced = false;
    DiscoveryAnswer advertised;
    bool advertising = false;
    uint32_t clockMs = 0;
    DiscoveryLimiter limiter;
};

}  // namespace

std::unique_ptr<IServerTransport> makeEnetServerTransport() { return std::make_unique<EnetServerTransport>(); }

}  // namespace kw
