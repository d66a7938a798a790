// Finding servers at 127.0.0.1: a real server answers the finder's query on
// its own port, beside players who keep playing; a flood of queries from
// one socket is answered a few times a second and never with more bytes
// than it sent; a server with a password says so; a server whose port is
// taken takes the next. Every sending loop here
// is bounded in count and time, and every datagram goes to 127.0.0.1.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Network/Discovery.h"
#include "Network/LanFinder.h"
#include "network/NetTestSupport.h"

namespace {

using kwtest::Loopback;
using kwtest::nowMs;

kw::LanTarget loopbackAt(uint16_t port) {
    kw::LanTarget t;
    const std::string text = "127.0.0.1:" + std::to_string(port);
    EXPECT_TRUE(kw::lanTargetFrom(text.c_str(), t));
    return t;
}

// Pumps the server and polls the finder until it lists something or timeoutMs pass.
bool findWhilePumping(Loopback& net, kw::LanFinder& finder, uint32_t timeoutMs) {
    const uint32_t start = nowMs();
    while (nowMs() - start < timeoutMs) {
        net.pumpOnce();
        finder.poll(nowMs());
        if (!finder.servers().empty()) return true;
    }
    return false;
}

TEST(DiscoveryLoopback, TheServerAnswersOnItsOwnPortAndPlayersPlayOn) {
    kw::ServerOptions options;
    options.name = "Ada's world";
    options.maxPlayers = 12;
    Loopback net(options);
    ASSERT_TRUE(net.listening);
    kw::NetClient& bob = net.join("Bob");
    ASSERT_TRUE(net.pumpUntil([&] { return kwtest::playing(bob); }, 10000));

    kw::LanFinder finder(loopbackAt(net.port));
    ASSERT_TRUE(findWhilePumping(net, finder, 3000));
    ASSERT_EQ(finder.servers().size(), 1u);
    const kw::LanServer& found = finder.servers()[0];
    EXPECT_EQ(found.address, "127.0.0.1:" + std::to_string(net.port));
    EXPECT_EQ(found.answer.name, "Ada's world");
    EXPECT_EQ(found.answer.players, 1);
    EXPECT_EQ(found.answer.maxPlayers, 12);
    EXPECT_FALSE(found.answer.needsPassword);
    EXPECT_EQ(found.answer.version, kw::PROTOCOL_VERSION);
    EXPECT_LE(found.roundTripMs, kw::LAN_ANSWER_WITHIN_MS);
    EXPECT_EQ(finder.queriesSent(), 1u);

    net.pumpFor(300);
    EXPECT_TRUE(kwtest::playing(bob)) << "the query disturbed play";
}

TEST(DiscoveryLoopback, APasswordServerSaysSoAndAQueryOnlyIsAnsweredAfterTwoSeconds) {
    kw::ServerOptions options;
    options.password = "sesame";
    Loopback net(options);
    ASSERT_TRUE(net.listening);
    kw::LanFinder finder(loopbackAt(net.port));
    ASSERT_TRUE(findWhilePumping(net, finder, 3000));
    EXPECT_TRUE(finder.servers()[0].answer.needsPassword);
    // The next query goes two seconds after the first, not sooner.
    const uint32_t start = nowMs();
    while (nowMs() - start < 1500) {
        net.pumpOnce();
        finder.poll(nowMs());
    }
    EXPECT_EQ(finder.queriesSent(), 1u);
    while (nowMs() - start < 2600) {
        net.pumpOnce();
        finder.poll(nowMs());
    }
    EXPECT_EQ(finder.queriesSent(), 2u);
    EXPECT_EQ(finder.servers().size(), 1u);
}

TEST(DiscoveryLoopback, AFloodOfQueriesIsAnsweredAFewTimesAndNeverWithMoreBytes) {
    Loopback net;
    ASSERT_TRUE(net.listening);
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(net.port);
    timeval wait{0, 1000};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    size_t sentBytes = 0, gotBytes = 0;
    int answers = 0;
    // 200 queries as fast as they go; on a busy machine they may take longer than a second.
    const uint32_t start = nowMs();
    for (uint32_t i = 0; i < 200; ++i) {
        const auto q = kw::encodeDiscoveryQuery(i);
        sentBytes +=
            static_cast<size_t>(sendto(s, q.data(), q.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to));
        net.server->service(nowMs(), 0);
        uint8_t buf[512];
        const ssize_t got = recv(s, buf, sizeof buf, 0);
        if (got > 0) {
            ++answers;
            gotBytes += static_cast<size_t>(got);
            EXPECT_TRUE(kw::decodeDiscoveryAnswer(buf, static_cast<size_t>(got)).has_value());
        }
    }
    close(s);
    EXPECT_GE(answers, 1);
    // At most the limit in each second the flood touched.
    const int seconds = static_cast<int>((nowMs() - start) / 1000) + 2;
    EXPECT_LE(answers, seconds * kw::DiscoveryLimiter::ANSWERS_PER_SECOND);
    EXPECT_LT(answers, 200);
    EXPECT_LT(gotBytes, sentBytes);
}

TEST(DiscoveryLoopback, AServerWhosePortIsTakenTakesTheNextFreeOne) {
    Loopback first;
    ASSERT_TRUE(first.listening);
    kw::ServerOptions options;
    options.port = first.port;
    options.portsToTry = 3;
    kw::GameServer second(
        options,
        [](kw::IWorldEvents* events) {
            return std::make_unique<kw::WorldSimulation>(kw::TERRAIN_FLAT, 1, 1, kw::WorldOptions{true, true}, nowMs(),
                                                         events);
        },
        nowMs(), [](const std::string&) {});
    ASSERT_TRUE(second.listen());
    EXPECT_NE(second.boundPort(), first.port);
    EXPECT_GT(second.boundPort(), first.port);
    EXPECT_LE(second.boundPort(), first.port + 2);
}

TEST(DiscoveryLoopback, TheTargetComesFromTheEnvironmentValue) {
    kw::LanTarget t;
    ASSERT_TRUE(kw::lanTargetFrom(nullptr, t));
    EXPECT_EQ(t.host, "");
    EXPECT_EQ(t.ports, (std::vector<uint16_t>{27360, 27361, 27362, 27363}));
    ASSERT_TRUE(kw::lanTargetFrom("127.0.0.1", t));
    EXPECT_EQ(t.host, "127.0.0.1");
    EXPECT_EQ(t.ports, (std::vector<uint16_t>{27360, 27361, 27362, 27363}));
    ASSERT_TRUE(kw::lanTargetFrom("127.0.0.1:4000", t));
    EXPECT_EQ(t.ports, (std::vector<uint16_t>{4000}));
    EXPECT_FALSE(kw::lanTargetFrom("", t));
    EXPECT_FALSE(kw::lanTargetFrom("127.0.0.1:0", t));
}

TEST(DiscoveryLoopback, AServerNotHeardForThreeSecondsLeavesTheList) {
    kw::LanServerList list;
    kw::DiscoveryAnswer a;
    a.name = "A";
    list.heard("127.0.1.2:27360", a, 5, 1000);
    list.heard("127.0.1.3:27360", a, 7, 2500);
    list.heard("127.0.1.2:27360", a, 4, 3000);  // the same server again: one row
    ASSERT_EQ(list.servers().size(), 2u);
    EXPECT_EQ(list.servers()[0].roundTripMs, 4u);
    EXPECT_FALSE(list.expire(5500));
    EXPECT_TRUE(list.expire(5501));
    ASSERT_EQ(list.servers().size(), 1u);
    EXPECT_EQ(list.servers()[0].address, "127.0.1.2:27360");
    for (int i = 0; i < 40; ++i) list.heard("10.0.1." + std::to_string(i) + ":1", a, 1, 6000);
    EXPECT_EQ(list.servers().size(), kw::LAN_MAX_SERVERS);
}

}  // namespace
