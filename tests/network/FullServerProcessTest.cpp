// The real kwaderholm-server program full: 255 real players on loopback
// join, play and stay, each hears every other, and the 256th is refused.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "network/NetTestSupport.h"
#include "support/TestSupport.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define KW_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

// Whatever the server has printed so far, without waiting: a full server
// says a line for every join, more than a pipe holds.
void drain(kwtest::ServerProcess& server) {
    pollfd p{fileno(server.stream), POLLIN, 0};
    char buffer[4096];
    while (poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
        const ssize_t n = read(p.fd, buffer, sizeof buffer);
        if (n <= 0) break;
        server.output.append(buffer, static_cast<size_t>(n));
    }
}

bool playing(const kw::NetClient& c) { return c.phase() == kw::ClientPhase::Playing; }

TEST(FullServerProcess, TwoHundredFiftyFivePlayersJoinPlayAndStay) {
#ifdef KW_UNDER_ADDRESS_SANITIZER
    GTEST_SKIP() << "255 worlds of 4 MiB each, several times over under the address sanitizer";
#endif
    constexpr int FULL = 255;
    kwtest::ScratchDir dir;
    const uint16_t port = kwtest::freeUdpPort();
    kwtest::ServerProcess server(port,
                                 {"--source", "flat", "--seed", "1", "--max-players", "255", "--per-address", "300"});
    ASSERT_TRUE(server.waitForLine("Listening on port " + std::to_string(port))) << server.output;

    std::vector<std::unique_ptr<kw::NetClient>> players;
    const auto pump = [&](uint32_t now) {
        for (auto& c : players) c->service(now, 0);
        drain(server);
    };
    // They join four at a time, as from machines of their own; the last
    // joins a server with 254 players on it and is timed.
    double lastJoinMs = 0;
    const uint32_t start = kwtest::nowMs();
    while (static_cast<int>(players.size()) < FULL || !playing(*players.back())) {
        ASSERT_LT(kwtest::nowMs() - start, 120000u) << players.size() << " joined";
        int joining = 0;
        for (auto& c : players) {
            ASSERT_NE(c->phase(), kw::ClientPhase::Ended) << c->endReason();
            joining += playing(*c) ? 0 : 1;
        }
        if (joining < 4 && static_cast<int>(players.size()) < FULL) {
            const bool last = static_cast<int>(players.size()) == FULL - 1;
            if (last && joining > 0) {
                pump(kwtest::nowMs());
                continue;
            }
            players.push_back(std::make_unique<kw::NetClient>(nullptr));
            players.back()->connect("127.0.0.1", port, "P" + std::to_string(players.size()), "", kwtest::nowMs());
            if (last) {
                const auto t0 = std::chrono::steady_clock::now();
                while (!playing(*players.back()) && players.back()->phase() != kw::ClientPhase::Ended &&
                       std::chrono::steady_clock::now() - t0 < std::chrono::seconds(10))
                    pump(kwtest::nowMs());
                lastJoinMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            }
        }
        pump(kwtest::nowMs());
    }
    std::printf("the 255th player joined in %.0f ms\n", lastJoinMs);
    EXPECT_LT(lastJoinMs, 2000.0) << "a full server still lets its last player in at once";

    // Six seconds of play: each flies to a spot of its own and hovers there, 20 poses a second.
    const auto spot = [](size_t i) {
        return kw::Vec3(40.5f + static_cast<float>(i % 16) * 11.0f, 8.0f, 40.5f + static_cast<float>(i / 16) * 11.0f);
    };
    uint32_t lastPose = 0;
    const uint32_t playStart = kwtest::nowMs();
    while (kwtest::nowMs() - playStart < 6000) {
        const uint32_t now = kwtest::nowMs();
        if (now - lastPose >= 50) {
            lastPose = now;
            // Up from where the server put them, then along to their spot, within the speed allowed.
            const float share = std::min(1.0f, static_cast<float>(now - playStart) / 3000.0f);
            for (size_t i = 0; i < players.size(); ++i) {
                const kw::Vec3 from(128.5f, 8.0f, 128.5f);
                players[i]->sendPose(from + (spot(i) - from) * share, 0, 0);
            }
        }
        pump(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int stillOn = 0;
    for (auto& c : players) stillOn += playing(*c) ? 1 : 0;
    EXPECT_EQ(stillOn, FULL) << "no player lost";
    // Everyone knows everyone, and has seen the near ones where they stand.
    for (size_t i = 0; i < players.size(); i += 37) {
        EXPECT_EQ(players[i]->others().size(), static_cast<size_t>(FULL - 1)) << i;
        const size_t neighbour = i % 16 == 15 ? i - 1 : i + 1;
        // Ids follow the order the greetings came in, not the connects: the neighbour by name.
        const std::string name = "P" + std::to_string(neighbour + 1);
        const auto it = std::find_if(players[i]->others().begin(), players[i]->others().end(),
                                     [&](const auto& entry) { return entry.second.name == name; });
        ASSERT_NE(it, players[i]->others().end()) << i;
        EXPECT_LT((it->second.position - spot(neighbour)).length(), 1.0f) << i << " sees " << neighbour;
    }

    // The 256th is told the server is full; the others play on.
    kw::NetClient late(nullptr);
    late.connect("127.0.0.1", port, "Late", "", kwtest::nowMs());
    const uint32_t askedAt = kwtest::nowMs();
    while (late.phase() != kw::ClientPhase::Ended && kwtest::nowMs() - askedAt < 10000) {
        late.service(kwtest::nowMs(), 0);
        pump(kwtest::nowMs());
    }
    EXPECT_EQ(late.endReason(), "Server full");
    EXPECT_TRUE(playing(*players.front()));
}

}  // namespace
