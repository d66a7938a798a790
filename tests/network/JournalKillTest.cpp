// The real server killed with SIGKILL while a player builds: started again
// on its slot, it replays its edit journal, and every edit it had accepted
// (the player saw it come back) is in the world.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "World/Terrain.h"
#include "network/NetTestSupport.h"
#include "support/TestSupport.h"

namespace {

using kwtest::pumpClients;
using kwtest::ServerProcess;

struct Put {
    int x, z;
    uint8_t item;
};

bool join(kw::NetClient& c, uint16_t port) {
    c.connect("127.0.0.1", port, "Ada", "", kwtest::nowMs());
    if (!pumpClients(
            {&c}, [&] { return c.phase() == kw::ClientPhase::Playing; }, 10000))
        return false;
    c.sendPose(kw::Vec3(128.5f, 4.0f, 128.5f), 0, 0);
    pumpClients(
        {&c}, [] { return false; }, 100);
    return true;
}

}  // namespace

TEST(JournalKill, EveryAcceptedEditSurvivesAKillAtAnyInstant) {
    std::mt19937 random(271828u);
    // The cells around the player, each built once a round.
    std::vector<Put> cells;
    for (int x = 125; x <= 131; ++x)
        for (int z = 125; z <= 131; ++z)
            if (x != 128 || z != 128)
                cells.push_back({x, z, uint8_t(2 + (x * 7 + z) % 40)});  // plain cubes: no igniter, explosive or animal
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        kwtest::ScratchDir dir;
        const uint16_t port = kwtest::freeUdpPort();
        std::vector<Put> accepted;
        size_t sentInRound = 0;
        {
            ServerProcess server(port, {"--source", "flat", "--seed", "1"});
            ASSERT_TRUE(server.waitForLine("Listening on port")) << server.output;
            kw::NetClient ada(nullptr);
            ASSERT_TRUE(join(ada, port));
            std::shuffle(cells.begin(), cells.end(), random);
            const uint32_t killAt = kwtest::nowMs() + 300 + random() % 900;
            size_t sent = 0;
            uint32_t lastSend = 0;
            // 16 puts a second, under the server's edit limit, until the kill.
            while (kwtest::nowMs() < killAt) {
                if (sent < cells.size() && kwtest::nowMs() - lastSend >= 60) {
                    kw::EditMessage put;
                    put.kind = kw::EditKind::Put;
                    put.x = static_cast<int16_t>(cells[sent].x);
                    put.y = 1;
                    put.z = static_cast<int16_t>(cells[sent].z);
                    put.face = kw::FACE_TOP;
                    put.item = cells[sent].item;
                    ada.sendEdit(put);
                    ++sent;
                    lastSend = kwtest::nowMs();
                }
                ada.service(kwtest::nowMs(), 2);
            }
            server.stop(SIGKILL);
            sentInRound = sent;
            // What the player was shown before the kill, the server had accepted.
            const kw::Terrain& seen = ada.world()->getTerrain();
            for (size_t i = 0; i < sent; ++i)
                if (seen.getBlock(cells[i].x, 2, cells[i].z) == cells[i].item + 1) accepted.push_back(cells[i]);
        }
        ASSERT_FALSE(accepted.empty());

        ServerProcess again(port, {"--world", "1"});
        ASSERT_TRUE(again.waitForLine("Listening on port")) << again.output;
        // It replays at least what the player saw and at most what was sent.
        const size_t said = again.output.find("replay ");
        ASSERT_NE(said, std::string::npos) << again.output;
        const size_t replayed = std::stoul(again.output.substr(said + 7));
        EXPECT_GE(replayed, accepted.size());
        EXPECT_LE(replayed, sentInRound) << again.output;
        kw::NetClient bob(nullptr);
        ASSERT_TRUE(join(bob, port));
        const kw::Terrain& world = bob.world()->getTerrain();
        for (const Put& p : accepted) EXPECT_EQ(world.getBlock(p.x, 2, p.z), p.item + 1) << p.x << "," << p.z;
    }
}
