// A real GameServer driven through a transport with no socket: the time is
// the test's, so greeting timeouts, refusals for minutes and silences of
// seconds take no time. Each case is something a hostile peer did.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Network/GameServer.h"
#include "Network/NetProtocol.h"
#include "Network/WorldTransfer.h"
#include "World/AnimalHerd.h"
#include "World/Items.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"
#include "support/FakeServer.h"
#include "support/FakeServerTransport.h"
#include "support/TestSupport.h"

namespace {

using kw::PeerId;
using kwtest::FakeServer;

kw::EditMessage putOn(int16_t x, int16_t y, int16_t z, uint8_t item) {
    kw::EditMessage m;
    m.kind = kw::EditKind::Put;
    m.x = x;
    m.y = y;
    m.z = z;
    m.face = kw::FACE_TOP;
    m.item = item;
    return m;
}

TEST(FakeServer, ConnectionsThatNeverGreetAreDroppedAndNewcomersStillJoin) {
    FakeServer s;
    std::vector<PeerId> silent;
    silent.reserve(3);
    for (int i = 0; i < 3; ++i) silent.push_back(s.net->connect("127.0.1.9"));
    s.pass(2900);
    for (PeerId p : silent) EXPECT_TRUE(s.net->isOpen(p)) << "within the greeting time";
    s.pass(200);
    for (PeerId p : silent) EXPECT_FALSE(s.net->isOpen(p)) << "silent past the greeting time";
    EXPECT_EQ(s.linesWith("127.0.1.9"), 1u) << "one line for the address";
    EXPECT_EQ(s.linesWith("no greeting within 3 s"), 1u);
    const PeerId ada = s.join("Ada", "127.0.1.2");
    EXPECT_TRUE(s.welcomed(ada));
}

TEST(FakeServer, AnAddressHoldsAFewConnectionsAndOpensTenAMinute) {
    FakeServer s;
    // Four at once, the fifth refused at once.
    std::vector<PeerId> held;
    held.reserve(5);
    for (int i = 0; i < 5; ++i) held.push_back(s.net->connect("127.0.1.9"));
    s.pump();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(s.net->isOpen(held[size_t(i)])) << i;
    EXPECT_FALSE(s.net->isOpen(held[4]));
    for (PeerId p : held) s.net->leave(p);
    s.pump();
    // Five more in the minute make ten; the eleventh is refused, and the
    // address with it for minutes, one line in all.
    for (int i = 0; i < 5; ++i) {
        const PeerId p = s.join("P" + std::to_string(i), "127.0.1.9");
        EXPECT_TRUE(s.welcomed(p)) << i;
        s.net->leave(p);
        s.pump();
    }
    EXPECT_FALSE(s.welcomed(s.join("Late", "127.0.1.9")));
    s.pass(30000);
    EXPECT_FALSE(s.welcomed(s.join("Later", "127.0.1.9"))) << "refused for minutes";
    EXPECT_TRUE(s.welcomed(s.join("Other", "127.0.1.3"))) << "another address";
    EXPECT_EQ(s.linesWith("refuse connections from 127.0.1.9 for a while"), 1u);
    EXPECT_EQ(s.linesWith("refuse connections from 127.0.1.9: 4 open already"), 1u);
    s.pass(5 * 60000);
    EXPECT_TRUE(s.welcomed(s.join("Back", "127.0.1.9"))) << "refused no more";
}

// A name with a line of its own, a screen-clearing escape, and a NUL in it.
constexpr char FORGED[] = "x\n[2030-01-01 00:00:00] join admin\x1b[2J\0cut";

TEST(FakeServer, TextFromAPeerReachesTheLogEscapedAndShort) {
    FakeServer s;
    const std::string forged = std::string(FORGED, sizeof FORGED - 1) + std::string(300, 'A');
    const PeerId p = s.net->connect("127.0.1.4");
    kw::HelloMessage h;
    h.name = forged;
    s.send(p, kw::encodeHello(h));
    ASSERT_EQ(s.linesWith("refuse "), 1u);
    for (const std::string& line : s.log) {
        for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c) << " in " << line;
        EXPECT_LE(line.size(), 120u) << line;
    }
    EXPECT_EQ(s.linesWith("refuse x\\x0a[2030-01-01 00:00:00] join admin\\x1b[2J\\x00c..."), 1u) << s.log.back();
}

TEST(FakeServer, NamesDifferingOnlyInCaseAreOneName) {
    FakeServer s;
    EXPECT_TRUE(s.welcomed(s.join("twin")));
    const PeerId second = s.join("TWIN", "127.0.1.2");
    EXPECT_FALSE(s.welcomed(second));
    const auto refused = s.net->take(second, kw::MessageType::Refused);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(kw::decodeRefused(refused[0].data(), refused[0].size()), kw::RefuseReason::NameInUse);
}

TEST(FakeServer, AnimalsAreHitOnlyWithinReach) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    kw::AnimalHerd& herd = s.server->world().getHerd();
    ASSERT_GE(herd.count(), 2);
    // One animal beside the player, one far off.
    herd.animalAt(0).pos = kw::Vec3(130.5f, 3.0f, 128.5f);
    herd.animalAt(1).pos = kw::Vec3(30.5f, 3.0f, 28.5f);
    const int16_t nearBefore = herd.animalAt(0).health, farBefore = herd.animalAt(1).health;
    kw::EditMessage hit;
    hit.kind = kw::EditKind::HitAnimal;
    hit.animal = 1;
    s.send(ada, kw::encodeEdit(hit));
    hit.animal = 0;
    s.send(ada, kw::encodeEdit(hit));
    EXPECT_EQ(herd.animalAt(1).health, farBefore) << "out of reach";
    EXPECT_LT(herd.animalAt(0).health, nearBefore) << "within reach";
}

TEST(FakeServer, OnlyItemsThePickerOffersArePut) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    s.moveTo(ada, kw::Vec3(128.5f, 4.0f, 128.5f));
    int16_t x = 122;
    for (int item = 0; item < 256; ++item) {
        if (item == kw::ITEM_IGNITER || item == kw::ITEM_ANIMAL || item == kw::ITEM_CART) continue;
        s.pass(100);  // under the edit limit
        x = static_cast<int16_t>(x == 134 ? 122 : x + 1);
        const int16_t z = static_cast<int16_t>(122 + item % 12);
        if (s.terrain().getBlock(x, 2, z) != kw::BLOCK_AIR) continue;
        s.send(ada, kw::encodeEdit(putOn(x, 1, z, static_cast<uint8_t>(item))));
        const uint8_t v = s.terrain().getBlock(x, 2, z);
        const bool offered = item <= 70 || item == 200 || item == 201;
        if (!offered) {
            EXPECT_EQ(v, kw::BLOCK_AIR) << "item " << item;
            EXPECT_FALSE(s.net->take(ada, kw::MessageType::Cells).empty()) << "the truth, item " << item;
        } else if (item < 64) {
            EXPECT_EQ(v, item + 1) << "a cube, item " << item;
        }
        s.net->sent.clear();
    }
    // The ones a picker offers beyond the cubes, pinned.
    EXPECT_TRUE(kw::isPickerItem(70) && kw::isPickerItem(200) && kw::isPickerItem(201) && kw::isPickerItem(64));
    EXPECT_FALSE(kw::isPickerItem(71) || kw::isPickerItem(199) || kw::isPickerItem(202) || kw::isPickerItem(255));
}

// What a joiner downloaded, put together and unpacked.
std::optional<kw::WorldSnapshot> downloaded(FakeServer& s, PeerId p, bool* regenerated) {
    std::vector<unsigned char> packed;
    for (const auto& bytes : s.net->take(p, kw::MessageType::WorldPart)) {
        const auto part = kw::decodeWorldPart(bytes.data(), bytes.size());
        EXPECT_TRUE(part && part->offset == packed.size());
        if (part) packed.insert(packed.end(), part->bytes.begin(), part->bytes.end());
    }
    return kw::unpackWorld(packed.data(), packed.size(), regenerated);
}

// The server follows the grid's hash cell by cell: a joiner after any change,
// undone ones and repeated ones among them, makes exactly the server's grid.
TEST(FakeServer, AJoinerAfterChangesMakesTheServersGridFromTheSeed) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    s.moveTo(ada, kw::Vec3(128.5f, 4.0f, 128.5f));
    for (int i = 0; i < 6; ++i) {
        s.pass(100);
        s.send(ada, kw::encodeEdit(putOn(static_cast<int16_t>(126 + i), 1, 127, 3)));
    }
    kw::EditMessage dig = putOn(126, 2, 127, 0);
    dig.kind = kw::EditKind::Dig;
    s.pass(100);
    s.send(ada, kw::encodeEdit(dig));  // back to what the generator made
    dig.x = 130;
    dig.y = 1;
    s.pass(100);
    s.send(ada, kw::encodeEdit(dig));  // the ground under a put block
    ASSERT_EQ(s.terrain().getBlock(127, 2, 127), 4);
    ASSERT_EQ(s.terrain().getBlock(130, 1, 127), kw::BLOCK_AIR);
    for (const char* name : {"Bob", "Cy"}) {
        const PeerId p = s.join(name);
        bool regenerated = false;
        const auto world = downloaded(s, p, &regenerated);
        ASSERT_TRUE(world) << name;
        EXPECT_TRUE(regenerated);
        EXPECT_TRUE(world->grid == s.server->world().snapshot().grid) << name;
        s.pass(100);
        s.send(ada, kw::encodeEdit(putOn(126, 1, 127, 5)));
    }
}

// Messages count in a sliding second: 200 late in one second and 200 early
// in the next are 400 within 200 ms, which ends the connection, wherever a
// second is taken to start; 200 in each of two seconds keep it.
TEST(FakeServer, MessagesAreLimitedInAnyOneSecond) {
    struct Burst {
        uint32_t at;  // ms after the greeting's second
        int count;
    };
    struct Case {
        const char* what;
        std::vector<Burst> bursts;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"straddling a second", {{0, 1}, {900, 199}, {1100, 200}}, false},
        {"a second apart", {{0, 1}, {100, 199}, {1100, 200}}, true},
        {"within one second", {{0, 1}, {100, 199}, {600, 1}}, false},
    };
    for (const Case& c : cases) {
        FakeServer s;
        const PeerId ada = s.join("Ada");
        const uint32_t joined = s.now;
        const kw::MoveMessage still;
        for (const Burst& b : c.bursts) {
            s.now = joined + 1000 + b.at;
            for (int i = 0; i < b.count; ++i) s.net->deliver(ada, kw::encodeMove(still));
            s.server->receive(s.now, 0);
        }
        EXPECT_EQ(s.net->isOpen(ada), c.stays) << c.what;
        EXPECT_EQ(s.linesWith("too many messages"), c.stays ? 0u : 1u) << c.what;
    }
}

TEST(FakeServer, EditsAreLimitedInAnyOneSecond) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    s.moveTo(ada, kw::Vec3(128.5f, 4.0f, 128.5f));
    // 20 late in one second, 20 early in the next: within 200 ms, only the first 20 stand.
    s.now += 900;
    int16_t n = 0;
    const auto putBlocks = [&](int count) {
        for (int i = 0; i < count; ++i, ++n) {
            s.net->deliver(ada, kw::encodeEdit(putOn(static_cast<int16_t>(122 + n % 12), 1,
                                                     static_cast<int16_t>(125 + n / 12), 3)));
        }
        s.pump();
    };
    const auto placed = [&] {
        int count = 0;
        for (int i = 0; i < n; ++i) count += s.terrain().getBlock(122 + i % 12, 2, 125 + i / 12) == 4 ? 1 : 0;
        return count;
    };
    putBlocks(20);
    for (int i = 0; i < n; ++i) EXPECT_EQ(s.terrain().getBlock(122 + i % 12, 2, 125 + i / 12), 4) << i;
    s.now += 150;
    putBlocks(20);
    EXPECT_EQ(placed(), 20);
    s.now += 860;  // the first 20 a second old
    putBlocks(5);
    EXPECT_EQ(placed(), 25);
}

TEST(FakeServer, ARequestForTheWorldDecodesExactlyItsLengthAndIsLimitedPerAddress) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    s.send(ada, {4, 0});
    EXPECT_FALSE(s.net->isOpen(ada));
    EXPECT_EQ(s.linesWith("malformed request for the world"), 1u);
    EXPECT_EQ(s.linesWith("asked for the world again"), 0u);
    // Three whole grids a minute from one address.
    for (int i = 0; i < 4; ++i) {
        const PeerId p = s.join("W" + std::to_string(i), "127.0.1.5");
        s.net->sent.clear();
        s.send(p, kw::encodeNeedFullWorld());
        EXPECT_EQ(s.welcomed(p), i < 3) << i;
        s.net->leave(p);
        s.pump();
    }
    EXPECT_EQ(s.linesWith("asked for the whole world too often"), 1u);
}

// Moves: what a cheat sends is refused and the player put back; what the
// game makes of walking, jumping, falling, flying, ladders and doors stands.
TEST(FakeServer, AMoveIsBoundedInDistanceAndCheckedAlongItsPath) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    kw::Terrain& t = s.terrain();
    // A wall three high across z = 131, x 120..136, on the ground (y 2..4).
    for (int x = 120; x <= 136; ++x)
        for (int y = 2; y <= 4; ++y) t.setBlock(x, y, 131, 4);
    s.moveTo(ada, kw::Vec3(128.5f, 4.0f, 128.5f));
    ASSERT_FALSE(s.placedBack(ada));

    // Through the wall in one move of three cells.
    s.now += 100;
    s.moveTo(ada, kw::Vec3(128.5f, 4.0f, 132.5f));
    EXPECT_TRUE(s.placedBack(ada)) << "through a wall";
    // After seven seconds of silence, 156 cells at once.
    s.now += 7000;
    s.moveTo(ada, kw::Vec3(128.5f, 40.0f, 128.5f + 0.0f));
    s.now += 600;
    s.moveTo(ada, kw::Vec3(128.5f - 0.0f, 4.0f, 128.5f));
    s.now += 7000;
    s.moveTo(ada, kw::Vec3(128.5f, 4.0f, 128.5f + 100.0f));
    EXPECT_TRUE(s.placedBack(ada)) << "a long silence earns no long jump";

    // Honest moves, 20 a second: walking along the wall, jumping, flying up
    // and over it, falling down on its other side.
    struct Leg {
        const char* what;
        kw::Vec3 to;
        uint32_t ms;
    };
    const Leg legs[] = {
        {"walk along the wall", kw::Vec3(124.5f, 4.0f, 130.2f), 1500},
        {"jump", kw::Vec3(124.5f, 5.2f, 130.2f), 300},
        {"land", kw::Vec3(124.5f, 4.0f, 130.2f), 300},
        {"fly up", kw::Vec3(124.5f, 7.0f, 130.2f), 1000},
        {"fly over", kw::Vec3(124.5f, 7.0f, 133.5f), 1000},
        {"fall", kw::Vec3(124.5f, 4.0f, 133.5f), 300},
    };
    kw::Vec3 at(128.5f, 4.0f, 128.5f);
    s.pass(600);
    for (const Leg& leg : legs) {
        const int steps = static_cast<int>(leg.ms / 50);
        const kw::Vec3 from = at;
        for (int i = 1; i <= steps; ++i) {
            s.now += 50;
            s.moveTo(ada, from + (leg.to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        at = leg.to;
        EXPECT_FALSE(s.placedBack(ada)) << leg.what;
    }
}

TEST(FakeServer, LaddersAndOpenDoorsAreNoWalls) {
    FakeServer s;
    const PeerId ada = s.join("Ada");
    kw::WorldSimulation& w = s.server->world();
    kw::Terrain& t = w.getTerrain();
    // A tower four high with a ladder on its face, and a wall with a door.
    for (int y = 2; y <= 5; ++y) t.setBlock(128, y, 126, 4);
    t.addEntity(kw::Entity(128, 3, 126, kw::ENTITY_WALL_SPRITE, kw::FACE_POS_Z));
    for (int x = 125; x <= 131; ++x)
        for (int y = 2; y <= 4; ++y)
            if (x != 130 || y > 3) t.setBlock(x, y, 132, 4);
    kw::PlayerBody body;
    body.position = kw::Vec3(130.5f, 4.0f, 129.5f);
    w.put(body, kw::BlockPos{130, 1, 132}, kw::FACE_TOP, *std::make_unique<uint8_t>(kw::ITEM_DOOR), s.now);
    ASSERT_EQ(t.getBlock(130, 2, 132), kw::BLOCK_DOOR);
    uint8_t door = kw::ITEM_DOOR;
    w.put(body, kw::BlockPos{130, 2, 132}, kw::FACE_NEG_Z, door, s.now);  // opened
    ASSERT_TRUE(t.isFree(130, 2, 132));

    const auto walk = [&](kw::Vec3 from, kw::Vec3 to, uint32_t ms) {
        const int steps = static_cast<int>(ms / 50);
        for (int i = 1; i <= steps; ++i) {
            s.now += 50;
            s.moveTo(ada, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
    };
    s.moveTo(ada, kw::Vec3(128.5f, 4.0f, 127.3f));
    s.pass(600);
    s.net->sent.clear();
    walk(kw::Vec3(128.5f, 4.0f, 127.3f), kw::Vec3(128.5f, 7.0f, 127.3f), 1500);  // up the ladder
    EXPECT_FALSE(s.placedBack(ada)) << "ladder";
    walk(kw::Vec3(128.5f, 7.0f, 127.3f), kw::Vec3(128.5f, 7.0f, 126.5f), 300);  // onto the tower
    walk(kw::Vec3(128.5f, 7.0f, 126.5f), kw::Vec3(128.5f, 7.0f, 127.5f), 300);
    walk(kw::Vec3(128.5f, 7.0f, 127.5f), kw::Vec3(128.5f, 4.0f, 127.5f), 400);  // down
    walk(kw::Vec3(128.5f, 4.0f, 127.5f), kw::Vec3(130.5f, 4.0f, 130.5f), 800);
    walk(kw::Vec3(130.5f, 4.0f, 130.5f), kw::Vec3(130.5f, 3.9f, 133.5f), 1000);  // through the door
    EXPECT_FALSE(s.placedBack(ada)) << "the open door";
}

}  // namespace
