/*
 * Runs one ENet connection from the player's side and turns ENet's events into ClientEvents.
 * connect starts the attempt, and repeated calls of next do the receiving and report the outcome.
 * During that work watchLengths inspects the raw datagrams and raises longMessageSeen, which next
 * turns into a Lost event once the round's other events are out. A null peer means there is
 * nothing to send on or hang up.
 */
#include <enet/enet.h>

#include "Network/ClientTransport.h"
#include "Network/NetProtocol.h"
#include "Network/OversizedDatagram.h"

namespace kw {

namespace {

// A server that stops answering is noticed within five seconds.
constexpr uint32_t SERVER_TIMEOUT_MIN_MS = 1500;
constexpr uint32_t SERVER_TIMEOUT_MAX_MS = 4000;

// Sees every datagram before ENet does: one from the server that announces
// a message too long for us marks the flag its peer's data points to.
int ENET_CALLBACK watchLengths(ENetHost* h, ENetEvent*) {
    if (h->peerCount == 0 || !h->peers[0].data) return 0;
    const ENetAddress& from = h->receivedAddress;
    const ENetAddress& server = h->peers[0].address;
    if (from.host == server.host && from.port == server.port &&
        announcesLongerThan(h->receivedData, h->receivedDataLength, MAX_MESSAGE_BYTES)) {
        *static_cast<bool*>(h->peers[0].data) = true;
    }
    // Zero passes the datagram on to ENet even when the flag was raised; the hanging up happens in
    // next, outside ENet's own receive code.
    return 0;
}

class EnetClientTransport final : public IClientTransport {
public:
    EnetClientTransport() { enet_initialize(); }
    ~EnetClientTransport() override {
        // ENet must still be initialized while its host is destroyed, hence this order.
        if (host) enet_host_destroy(host);
        enet_deinitialize();
    }
    EnetClientTransport(const EnetClientTransport&) = delete;
    EnetClientTransport& operator=(const EnetClientTransport&) = delete;

    bool connect(const std::string& hostName, uint16_t port) override {
        // The host is kept when enet_host_connect fails below, so another call is refused then
        // too; after a failed name lookup there is no host yet.
        if (host) return false;
        ENetAddress a;
        if (enet_address_set_host(&a, hostName.c_str()) != 0) return false;
        a.port = port;
        host = enet_host_create(nullptr, 1, CHANNEL_COUNT, 0, 0);
        if (!host) return false;
        // Nothing longer than the largest message is put together, nor more
        // than that held waiting; a longer one ends the connection.
        host->maximumPacketSize = MAX_MESSAGE_BYTES;
        host->maximumWaitingData = MAX_MESSAGE_BYTES;
        host->intercept = watchLengths;
        longMessageSeen = false;
        peer = enet_host_connect(host, &a, CHANNEL_COUNT, 0);
        if (!peer) return false;
        // Set before the first service call, so watchLengths has its flag from the first datagram
        // on. The flag is a member, and the destructor destroys the host while it still exists.
        peer->data = &longMessageSeen;
        enet_peer_timeout(peer, 0, SERVER_TIMEOUT_MIN_MS, SERVER_TIMEOUT_MAX_MS);
        return true;
    }

    bool next(ClientEvent& out, uint32_t waitMs) override {
        if (!host) return false;
        ENetEvent event;
        // The first call sends, receives and may wait; later calls of the round take events
        // already queued, until none is left and serviced is cleared.
        const int got = serviced ? enet_host_check_events(host, &event) : enet_host_service(host, &event, waitMs);
        serviced = true;
        if (got > 0) {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT: out.kind = ClientEvent::Kind::Connect; return true;
                case ENET_EVENT_TYPE_RECEIVE:
                    out.kind = ClientEvent::Kind::Receive;
                    out.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                    enet_packet_destroy(event.packet);
                    return true;
                case ENET_EVENT_TYPE_DISCONNECT:
                    peer = nullptr;
                    out.kind = ClientEvent::Kind::Disconnect;
                    return true;
                case ENET_EVENT_TYPE_NONE: break;
            }
            return next(out, 0);
        }
        serviced = false;
        // What came before the long message is handed out first.
        if (longMessageSeen && peer) {
            // This clears peer, so the condition above is false from now on and Lost is given
            // once.
            disconnectNow();
            out.kind = ClientEvent::Kind::Lost;
            return true;
        }
        return false;
    }

    bool send(const std::vector<unsigned char>& bytes, uint8_t channel, bool reliable) override {
        if (!peer) return false;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // On success ENet owns the packet and frees it; on failure it is still ours.
        if (enet_peer_send(peer, channel, packet) != 0) {
            enet_packet_destroy(packet);
            return false;
        }
        return true;
    }

    void disconnectNow() override {
        if (peer) enet_peer_disconnect_now(peer, 0);
        peer = nullptr;
        serviced = false;
    }

    void abandon() override {
        // A reset drops the connection locally and sends nothing, unlike the call in
        // disconnectNow.
        if (peer) enet_peer_reset(peer);
        peer = nullptr;
        serviced = false;
    }

    void flush() override {
        if (host) enet_host_flush(host);
    }

    // The host outlives the connection, so the totals can still be read after a disconnect.
    uint64_t wireBytesIn() const override { return host ? host->totalReceivedData : 0; }
    uint64_t wireBytesOut() const override { return host ? host->totalSentData : 0; }

private:
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool serviced = false;
    // The server announced a message longer than any we take.
    bool longMessageSeen = false;
};

}  // namespace

std::unique_ptr<IClientTransport> makeEnetClientTransport() { return std::make_unique<EnetClientTransport>(); }

}  // namespace kw
