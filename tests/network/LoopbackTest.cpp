// A server and headless players on loopback, in one process: joining,
// storms of edits that every player ends up agreeing on, refusals, and
// hostile bytes that leave the server serving.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <random>

#include "Network/NetProtocol.h"
#include "World/AnimalFiles.h"
#include "World/AnimalHerd.h"
#include "World/Items.h"
#include "World/RailManager.h"
#include "World/Terrain.h"
#include "network/NetTestSupport.h"
#include "support/TestSupport.h"

using kwtest::act;
using kwtest::Loopback;
using kwtest::playing;
using kwtest::RawPeer;

namespace {

// The world of a player equals the server's: the grid byte for byte, the
// entities in their order, the rails on them.
::testing::AssertionResult sameWorld(kw::WorldSimulation& server, kw::NetClient& client) {
    kw::WorldSimulation* mirror = client.world();
    // A player's world may not exist yet, so this reports a failure instead of crashing. That lets
    // pumpUntil poll the function while a join is still under way.
    if (!mirror) return ::testing::AssertionFailure() << "no world";
    const kw::Terrain& a = server.getTerrain();
    const kw::Terrain& b = mirror->getTerrain();
    for (size_t i = 0; i < kw::TERRAIN_CELLS; ++i)
        if (a.rawBlocks()[i] != b.rawBlocks()[i]) return ::testing::AssertionFailure() << "cell " << i << " differs";
    // This runs only once the grids are equal, so a failure here means the blocks agree and the
    // entity lists alone do not.
    if (a.allEntities() != b.allEntities()) {
        return ::testing::AssertionFailure()
               << "entities differ: " << a.allEntities().size() << " against " << b.allEntities().size();
    }
    // The entity lists are equal by now, so the server's rail entities are the player's too. What
    // remains to check is that the player's rail manager knows each of them.
    for (const kw::Entity& e : a.entitiesOfType(kw::ENTITY_RAIL))
        if (!mirror->getRails().hasRail(e.pos())) return ::testing::AssertionFailure() << "a rail is missing";
    return ::testing::AssertionSuccess();
}

// One random action of a player standing at (128.5, 4, 128.5) in the flat
// world, within its reach: digs, blocks, glass, doors, rails, explosives and
// the igniter, fences.
kw::EditMessage randomEdit(std::mt19937& rng) {
    // The elements must stay one byte wide: the draw below uses sizeof as the number of items, and
    // a wider type would make it index past the end.
    static const uint8_t ITEMS[] = {0,
                                    1,
                                    2,
                                    4,
                                    5,
                                    12,
                                    19,
                                    46,
                                    kw::ITEM_IGNITER,
                                    64,
                                    65,
                                    kw::ITEM_GLASS,
                                    67,
                                    68,
                                    kw::ITEM_RAIL,
                                    kw::ITEM_DOOR,
                                    kw::ITEM_FENCE};
    kw::EditMessage m;
    // About one action in three is a dig. A dig draws an item as well, so every call takes six
    // numbers from the generator whatever the kind.
    m.kind = rng() % 3 == 0 ? kw::EditKind::Dig : kw::EditKind::Put;
    // 124 to 132, four cells either side of cell 128 where the player stands; z is drawn the same
    // way, and y from 0 to 4.
    m.x = static_cast<int16_t>(124 + rng() % 9);
    m.y = static_cast<int16_t>(rng() % 5);
    m.z = static_cast<int16_t>(124 + rng() % 9);
    m.face = static_cast<uint8_t>(rng() % 6);
    m.item = ITEMS[rng() % (sizeof ITEMS)];
    return m;
}

// Agreement is tested under churn: three players edit the same few cells at once, one drops out
// and one joins in the middle, and the worlds are compared only after the storm.
TEST(Loopback, EveryPlayerEndsWithTheServersWorld) {
    kwtest::ScratchDir dir;
    Loopback net;
    ASSERT_TRUE(net.listening);
    kw::NetClient& a = net.join("Ada");
    kw::NetClient& b = net.join("Bob");
    kw::NetClient& c = net.join("Cyd");
    // join() only starts a connection. Server and players run in this one thread, so nobody gets
    // further until the loop is pumped.
    ASSERT_TRUE(net.pumpUntil([&] { return playing(a) && playing(b) && playing(c); }, 10000)) << a.endReason();
    kw::NetClient* players[] = {&a, &b, &c};
    // One body serves every player, since they all stand on the same spot.
    kw::PlayerBody body;
    body.position = kw::Vec3(128.5f, 4.0f, 128.5f);
    for (kw::NetClient* p : players) p->sendPose(body.position, 0, 0);
    // Gives the server time to take in the poses before the first edits, which it judges by the
    // player's reach.
    net.pumpFor(100);

    std::mt19937 rng(5);
    kw::NetClient* late = nullptr;
    // Two seconds of storm: every player acts every 60 ms (under the limit
    // of 20 a second). Bob vanishes half-way, Dee joins half-way.
    const uint32_t start = kwtest::nowMs();
    uint32_t lastAct = 0;
    while (kwtest::nowMs() - start < 2000) {
        net.pumpOnce();
        const uint32_t t = kwtest::nowMs() - start;
        if (t >= 1000 && !late) {
            b.vanish();
            // Keeping this pointer, and the references above, is sound while more players join:
            // the list holds unique_ptrs, so its growth moves the pointers and not the players.
            late = &net.join("Dee");
        }
        // The network is still pumped on every pass; only the acting waits. With 60 ms between
        // turns a player gets at most 33 turns in the two seconds.
        if (t - lastAct < 60) continue;
        lastAct = t;
        // act() changes the player's own world before sending, so a player that is not in play
        // must be skipped.
        for (kw::NetClient* p : players)
            if (playing(*p)) act(*p, body, randomEdit(rng));
        // Dee is not in the players array, so her pose is sent here, ahead of each edit.
        if (late && playing(*late)) {
            late->sendPose(body.position, 0, 0);
            act(*late, body, randomEdit(rng));
        }
    }
    ASSERT_TRUE(late);
    kw::WorldSimulation& world = net.server->world();
    // Edits may still be on their way when the storm stops, so the worlds get up to ten seconds to
    // settle.
    EXPECT_TRUE(
        net.pumpUntil([&] { return sameWorld(world, a) && sameWorld(world, c) && sameWorld(world, *late); }, 10000));
    // The wait above reduces each comparison to true or false. Comparing again one by one makes a
    // failure name the player and the first difference.
    EXPECT_TRUE(sameWorld(world, a));
    EXPECT_TRUE(sameWorld(world, c));
    EXPECT_TRUE(sameWorld(world, *late));
    // Equal worlds would prove little if every edit had been refused.
    EXPECT_GT(world.getTerrain().allEntities().size(), 3u) << "the storm built things";

    // The herd: every player shows the animals the server last sent.
    const auto herdOf = [](kw::WorldSimulation& w) {
        std::vector<kw::Animal> animals;
        for (int32_t i = 0; i < w.getHerd().count(); ++i) animals.push_back(w.getHerd().animalAt(i));
        return kw::encodeAnimals(animals);
    };
    // The comparison is with the records last sent, not with the server's live herd, which may
    // have moved on since then.
    EXPECT_TRUE(net.pumpUntil([&] { return herdOf(*a.world()) == net.server->lastHerdRecords(); }, 3000));
    EXPECT_EQ(a.world()->getHerd().count(), world.getHerd().count());
}

// The greeting carries the server's name: the connecting screen shows it.
TEST(Loopback, APlayerHearsTheServersName) {
    kwtest::ScratchDir dir;
    kw::ServerOptions options;
    options.name = "Hill Fort";
    Loopback net(options);
    ASSERT_TRUE(net.listening);
    kw::NetClient& a = net.join("Ada");
    // Nothing has been pumped since join(), so no greeting can have arrived yet.
    EXPECT_EQ(a.serverName(), "");
    ASSERT_TRUE(net.pumpUntil([&] { return playing(a); }, 10000)) << a.endReason();
    EXPECT_EQ(a.serverName(), "Hill Fort");
}

// The order of joins matters. With two places, each refusal must come for its own reason, so the
// server fills up only just before the last player tries.
TEST(Loopback, RefusalsSayWhy) {
    kw::ServerOptions options;
    options.password = "open sesame";
    options.maxPlayers = 2;
    Loopback net(options);
    ASSERT_TRUE(net.listening);
    // Differs from the right password only in the case of its last letter, so a comparison that
    // ignores case would let it in.
    kw::NetClient& wrong = net.join("Eve", "open sesamE");
    ASSERT_TRUE(net.pumpUntil([&] { return wrong.phase() == kw::ClientPhase::Ended; }, 5000));
    EXPECT_EQ(wrong.endReason(), "Wrong password");

    kw::NetClient& first = net.join("Ada", "open sesame");
    ASSERT_TRUE(net.pumpUntil([&] { return playing(first); }, 5000));
    // Only Ada is playing, one of two places, so the name is the reason for this refusal and not a
    // full server.
    kw::NetClient& twin = net.join("Ada", "open sesame");
    ASSERT_TRUE(net.pumpUntil([&] { return twin.phase() == kw::ClientPhase::Ended; }, 5000));
    EXPECT_EQ(twin.endReason(), "Name in use");
    // Bob getting in also shows that neither refused player kept a place: Ada and Bob make two,
    // and Cyd is then one too many.
    kw::NetClient& second = net.join("Bob", "open sesame");
    ASSERT_TRUE(net.pumpUntil([&] { return playing(second); }, 5000));
    kw::NetClient& third = net.join("Cyd", "open sesame");
    ASSERT_TRUE(net.pumpUntil([&] { return third.phase() == kw::ClientPhase::Ended; }, 5000));
    EXPECT_EQ(third.endReason(), "Server full");
    EXPECT_TRUE(playing(first) && playing(second));

    // The log names each refusal and never the password.
    std::string all;
    for (const std::string& line : net.log) all += line + "\n";
    EXPECT_NE(all.find("Wrong password"), std::string::npos) << all;
    EXPECT_NE(all.find("Server full"), std::string::npos) << all;
    EXPECT_EQ(all.find("sesame"), std::string::npos) << all;
}

TEST(Loopback, AnOlderGameIsToldTheVersionDiffers) {
    Loopback net;
    RawPeer old(net.port);
    std::vector<std::vector<unsigned char>> got;
    bool gone = false;
    // The ENet handshake has to finish first: a packet for a peer that is not connected is not
    // queued, and send() throws it away.
    ASSERT_TRUE(net.pumpUntil(
        [&] {
            old.service(got, gone);
            return old.connected;
        },
        5000));
    kw::HelloMessage hello;
    // One above the server's own number, so the two differ whatever the constant is.
    hello.version = kw::PROTOCOL_VERSION + 1;
    hello.name = "Old";
    old.send(kw::encodeHello(hello));
    // Waits for the server to hang up, while service() collects whatever arrives before that; the
    // reason must be the first message in it.
    ASSERT_TRUE(net.pumpUntil(
        [&] {
            old.service(got, gone);
            return gone;
        },
        5000));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(kw::decodeRefused(got[0].data(), got[0].size()), kw::RefuseReason::VersionMismatch);
}

TEST(Loopback, HostileBytesLeaveTheServerServing) {
    Loopback net;
    kw::NetClient& ada = net.join("Ada");
    kw::NetClient& bob = net.join("Bob");
    ASSERT_TRUE(net.pumpUntil([&] { return playing(ada) && playing(bob); }, 10000));
    kw::PlayerBody body;
    body.position = kw::Vec3(128.5f, 4.0f, 128.5f);
    ada.sendPose(body.position, 0, 0);

    // Game messages cut short, of unknown type, and noise, from ENet peers.
    std::mt19937 rng(11);
    const kw::EditMessage dig = randomEdit(rng);
    std::vector<unsigned char> truncated = kw::encodeEdit(dig);
    truncated.pop_back();
    const std::vector<std::vector<unsigned char>> hostile = {
        truncated, {99}, {}, std::vector<unsigned char>(70000, 3), kw::encodeCells({}), {1, 1, 0, 200}};
    // Each message gets a new peer, because the server is expected to hang up on the one before. A
    // failed expectation does not stop the loop, so the other messages are still tried.
    for (const auto& bytes : hostile) {
        RawPeer raw(net.port);
        std::vector<std::vector<unsigned char>> got;
        bool gone = false;
        ASSERT_TRUE(net.pumpUntil(
            [&] {
                raw.service(got, gone);
                return raw.connected;
            },
            5000));
        raw.send(bytes);
        EXPECT_TRUE(net.pumpUntil(
            [&] {
                raw.service(got, gone);
                return gone;
            },
            5000))
            << bytes.size() << " bytes";
    }
    // Plain datagrams at the port: 200 of them, random lengths and bytes.
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(net.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 200; ++i) {
        // From 1 to 1400 bytes. These go straight to the socket without an ENet connection, so
        // they test what the server does below the level of game messages.
        std::vector<unsigned char> noise(1 + rng() % 1400);
        for (unsigned char& b : noise) b = static_cast<unsigned char>(rng());
        sendto(s, noise.data(), noise.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        // Lets the server read some of the noise as it arrives, ten times over the 200 datagrams.
        if (i % 20 == 0) net.pumpOnce();
    }
    close(s);

    // Still serving: Ada's block reaches Bob.
    kw::EditMessage put;
    put.kind = kw::EditKind::Put;
    put.x = 128;
    put.y = 1;
    put.z = 130;
    put.face = kw::FACE_TOP;
    put.item = 4;
    act(ada, body, put);
    // Putting on the top face of the cell at y 1 fills the cell at y 2, and a block is stored as
    // its item plus one: item 4 reads back as 5.
    EXPECT_TRUE(net.pumpUntil([&] { return bob.world()->getTerrain().getBlock(128, 2, 130) == 5; }, 5000));
    EXPECT_TRUE(playing(ada) && playing(bob));
}

TEST(Loopback, AnEditOutOfReachIsTakenBack) {
    Loopback net;
    kw::NetClient& ada = net.join("Ada");
    ASSERT_TRUE(net.pumpUntil([&] { return playing(ada); }, 10000));
    kw::PlayerBody body;
    body.position = kw::Vec3(128.5f, 4.0f, 128.5f);
    ada.sendPose(body.position, 0, 0);
    net.pumpFor(100);
    // 40 cells away: the player's own world shows the block at once, the
    // server refuses it and the player's world loses it again.
    kw::EditMessage far;
    far.kind = kw::EditKind::Put;
    far.x = 168;
    far.y = 1;
    far.z = 128;
    far.face = kw::FACE_TOP;
    far.item = 4;
    act(ada, body, far);
    // Checked before anything is pumped, so the block seen here can only come from the player's
    // own world and not from an answer of the server.
    EXPECT_EQ(ada.world()->getTerrain().getBlock(168, 2, 128), 5);
    EXPECT_TRUE(net.pumpUntil([&] { return ada.world()->getTerrain().getBlock(168, 2, 128) == 0; }, 5000));
    EXPECT_EQ(net.server->world().getTerrain().getBlock(168, 2, 128), 0);
}

TEST(Loopback, AMoveNoPlayerCouldMakeIsRefusedAndThePlayerPutBack) {
    Loopback net;
    kw::NetClient& ada = net.join("Ada");
    ASSERT_TRUE(net.pumpUntil([&] { return playing(ada); }, 10000));
    const kw::Vec3 start(128.5f, 4.0f, 128.5f);
    ada.sendPose(start, 0, 0);
    net.pumpFor(100);
    // Shows that the starting pose brings no correction, so a placement seen in the cases below is
    // the answer to the bad move.
    EXPECT_FALSE(ada.takePlacement()) << "an honest move stands";
    const struct {
        const char* what;
        kw::Vec3 to;
    } cases[] = {
        {"fifty cells at once", kw::Vec3(178.5f, 4.0f, 128.5f)},
        {"into the ground", kw::Vec3(128.5f, 1.5f, 129.5f)},
        {"out of the world", kw::Vec3(-3.0f, 4.0f, 128.5f)},
    };
    // Every case starts from the same spot, because the one before ends with the player put back
    // there.
    for (const auto& c : cases) {
        net.pumpFor(600);  // the server puts a player back at most twice a second
        ada.sendPose(c.to, 0, 0);
        std::optional<kw::Vec3> back;
        // The assignment inside the condition keeps the placement that ended the wait, so the
        // coordinates can be checked afterwards.
        ASSERT_TRUE(net.pumpUntil([&] { return (back = ada.takePlacement()).has_value(); }, 3000)) << c.what;
        EXPECT_FLOAT_EQ(back->x, 128.5f) << c.what;
        EXPECT_FLOAT_EQ(back->y, 4.0f) << c.what;
        EXPECT_FLOAT_EQ(back->z, 128.5f) << c.what;
    }
}

// The two ways of joining are told apart by the bytes received: under 20000 when the seed is
// enough, over 100000 when the grid has to be sent.
TEST(Loopback, ANoiseWorldJoinsFromItsSeedOrWholeWhenTheSeedIsNotEnough) {
    Loopback net({}, kw::TERRAIN_NOISE);
    kw::NetClient& ada = net.join("Ada");
    ASSERT_TRUE(net.pumpUntil([&] { return playing(ada); }, 10000));
    EXPECT_LT(ada.bytesIn(), 20000u) << "the seed and the herd, not the grid";
    EXPECT_TRUE(sameWorld(net.server->world(), ada));

    // A cell changed behind the server's back: the grid made from the seed
    // misses it, its hash says so, and the whole grid comes instead.
    net.server->world().getTerrain().setBlock(100, 20, 100, 42);
    // A dig the server sees, so that the next join gets a new pack.
    const int32_t ground = net.server->world().getTerrain().groundBelow(120, kw::TERRAIN_SIZE_Y, 120);
    kw::PlayerBody body;
    // Three cells above the ground and about two to the side, to keep the dug cell within reach.
    body.position = kw::Vec3(120.5f, static_cast<float>(ground + 3), 122.5f);
    net.server->world().dig(body, kw::BlockPos{120, ground, 120}, kw::FACE_TOP, kwtest::nowMs());
    // Without this dig the next join would not get a new pack, so the checks on Bob would not test
    // what they are meant to.
    ASSERT_EQ(net.server->world().getTerrain().getBlock(120, ground, 120), 0) << "the dig was refused";
    kw::NetClient& bob = net.join("Bob");
    ASSERT_TRUE(net.pumpUntil([&] { return playing(bob); }, 10000)) << bob.endReason();
    EXPECT_GT(bob.bytesIn(), 100000u) << "the whole grid";
    EXPECT_EQ(bob.world()->getTerrain().getBlock(100, 20, 100), 42);
    // Covers both changes at once, the cell set directly and the one dug, along with the rest of
    // the grid.
    EXPECT_TRUE(sameWorld(net.server->world(), bob));
}

}  // namespace
