// A hostile server on loopback against the game's client: a message longer
// than any the client takes ends the connection with "Connection lost",
// before ENet has put any of it together.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Network/NetClient.h"
#include "Network/NetProtocol.h"
#include "network/NetTestSupport.h"

namespace {

// The process's resident memory in kB.
long residentKb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * 4;
}

TEST(HostileServerToClient, AMessageTooLongEndsTheConnectionBeforeItIsBuffered) {
    const uint16_t port = kwtest::freeUdpPort();
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    enet_initialize();
    ENetHost* server = enet_host_create(&address, 2, kw::CHANNEL_COUNT, 0, 0);
    ASSERT_TRUE(server);

    kw::NetClient client(nullptr);
    const uint32_t start = kwtest::nowMs();
    ASSERT_TRUE(client.connect("127.0.0.1", port, "Ada", "", start));
    // A Welcome's type byte and 8 MiB behind it, sent once on connecting;
    // made first, so that the memory counted after is the client's.
    std::vector<unsigned char> huge(8u << 20, 0);
    huge[0] = static_cast<unsigned char>(kw::MessageType::Welcome);
    ENetPacket* packet = enet_packet_create(huge.data(), huge.size(), ENET_PACKET_FLAG_RELIABLE);
    const long before = residentKb();
    long most = before;
    bool sentLong = false;
    while (client.phase() != kw::ClientPhase::Ended && kwtest::nowMs() - start < 10000) {
        ENetEvent e;
        while (enet_host_service(server, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT && !sentLong) {
                enet_peer_send(e.peer, kw::CHANNEL_RELIABLE, packet);
                sentLong = true;
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
        client.service(kwtest::nowMs(), 5);
        most = std::max(most, residentKb());
    }
    EXPECT_TRUE(sentLong);
    EXPECT_EQ(client.phase(), kw::ClientPhase::Ended);
    EXPECT_EQ(client.endReason(), "Connection lost");
    EXPECT_LT(kwtest::nowMs() - start, 5000u);
    // None of the 8 MiB was held for the client.
    EXPECT_LT(most - before, 4096);
    if (!sentLong) enet_packet_destroy(packet);
    enet_host_destroy(server);
    enet_deinitialize();
}

}  // namespace
