// The real server program attacked from this machine while two good players
// play on: each case is one attack, bounded in time, against a server of its
// own. Afterwards the good players still play, a block one puts reaches the
// other within a second, the server's memory stayed bounded, and its log
// says what happened (once, not once per packet).
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Network/NetProtocol.h"
#include "World/Terrain.h"
#include "network/NetTestSupport.h"
#include "support/TestSupport.h"

namespace {

using kwtest::RawPeer;

// The server's largest resident size so far, in kB.
long peakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Raw peers, each connected (or given up on) and then fed what the case sends.
void attack(std::vector<std::unique_ptr<RawPeer>>& peers, const std::vector<kw::NetClient*>& good, uint32_t ms,
            const std::function<void(RawPeer&, int)>& onConnect) {
    std::vector<bool> fed(peers.size(), false);
    const uint32_t start = kwtest::nowMs();
    while (kwtest::nowMs() - start < ms) {
        for (size_t i = 0; i < peers.size(); ++i) {
            std::vector<std::vector<unsigned char>> got;
            bool gone = false;
            peers[i]->service(got, gone);
            if (peers[i]->connected && !fed[i]) {
                fed[i] = true;
                onConnect(*peers[i], static_cast<int>(i));
            }
        }
        for (kw::NetClient* c : good) c->service(kwtest::nowMs(), 1);
    }
}

struct Case {
    const char* what;
    int peers;
    std::function<void(RawPeer&, int)> send;
    const char* logSays;   // a line the log holds, once
    const char* logNever;  // a text no line holds
};

std::vector<unsigned char> hello(const std::string& name) {
    kw::HelloMessage h;
    h.name = name;
    return kw::encodeHello(h);
}

TEST(HostileServer, TwoGoodPlayersPlayOnThroughEachAttack) {
    const Case cases[] = {
        {"connections that never greet", 12, [](RawPeer&, int) {}, "refuse connections from 127.0.0.1 for a while",
         "join ?"},
        {"messages of a megabyte", 2, [](RawPeer& p, int) { p.send(std::vector<unsigned char>(1 << 20, 2)); },
         "no greeting within 3 s", "message too long"},
        {"a name that forges a line", 1,
         [](RawPeer& p, int) { p.send(hello("x\n[2030-01-01 00:00:00] join admin\x1b[2J")); },
         "refuse x\\x0a[2030-01-01 00:00:00] join admin\\x1b[2J", "\n[2030"},
        {"a name twice in another case", 1, [](RawPeer& p, int) { p.send(hello("ADA")); }, "refuse ADA", "join ADA"},
        {"a request for the world with trailing bytes", 1,
         [](RawPeer& p, int) {
             p.send(hello("Eve"));
             p.send({4, 1, 2});
         },
         "malformed request for the world", "asked for the world again"},
    };
    for (const Case& c : cases) {
        kwtest::ScratchDir dir;
        const uint16_t port = kwtest::freeUdpPort();
        kwtest::ServerProcess server(port, {"--source", "flat", "--seed", "1"});
        ASSERT_TRUE(server.waitForLine("Listening on port")) << c.what << server.output;
        kw::NetClient ada(nullptr), bob(nullptr);
        ada.connect("127.0.0.1", port, "Ada", "", kwtest::nowMs());
        bob.connect("127.0.0.1", port, "Bob", "", kwtest::nowMs());
        ASSERT_TRUE(kwtest::pumpClients(
            {&ada, &bob}, [&] { return kwtest::playing(ada) && kwtest::playing(bob); }, 10000))
            << c.what;
        ada.sendPose(kw::Vec3(128.5f, 4.0f, 128.5f), 0, 0);
        const long before = peakKb(server.pid);

        std::vector<std::unique_ptr<RawPeer>> peers;
        peers.reserve(static_cast<size_t>(c.peers));
        for (int i = 0; i < c.peers; ++i) peers.push_back(std::make_unique<RawPeer>(port));
        attack(peers, {&ada, &bob}, 3500, c.send);
        peers.clear();

        // A put of Ada's reaches Bob within a second.
        kw::EditMessage put;
        put.kind = kw::EditKind::Put;
        put.x = 128;
        put.y = 1;
        put.z = 131;
        put.face = kw::FACE_TOP;
        put.item = 4;
        ada.sendEdit(put);
        const uint32_t sent = kwtest::nowMs();
        EXPECT_TRUE(kwtest::pumpClients(
            {&ada, &bob}, [&] { return bob.world()->getTerrain().getBlock(128, 2, 131) == 5; }, 1000))
            << c.what;
        EXPECT_LT(kwtest::nowMs() - sent, 1000u) << c.what;
        EXPECT_TRUE(kwtest::playing(ada) && kwtest::playing(bob)) << c.what;
        EXPECT_LT(peakKb(server.pid) - before, 20000) << c.what << ": the server's memory grew";

        server.stop(SIGTERM);
        while (!server.line().empty()) {}
        EXPECT_EQ(count(server.output, c.logSays), 1u) << c.what << "\n" << server.output;
        EXPECT_EQ(count(server.output, c.logNever), 0u) << c.what << "\n" << server.output;
    }
}

}  // namespace
