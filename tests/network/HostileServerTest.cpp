// The real server program attacked from this machine while two good players
// play on: each case is one attack from another loopback address, bounded in
// time, against a server of its own. Afterwards the good players still
// play, a block one puts reaches the other within a second, a newcomer
// joins, the server's memory stayed bounded and it spent at most half a core
// on the attack, what the attack tried was refused, and the server's log
// says what happened (once, not once per packet).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Core/TextLines.h"
#include "Network/NetProtocol.h"
#include "World/AnimalHerd.h"
#include "World/Terrain.h"
#include "network/NetTestSupport.h"
#include "support/TestSupport.h"

namespace {

using kwtest::RawPeer;

// The attackers' address: refusing it refuses none of the good players.
constexpr const char* ATTACKER = "127.0.0.2";

#if defined(__SANITIZE_ADDRESS__)
#define KW_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
// How far the server's peak memory may grow in an attack: a buffered 32 MB
// message or a grid kept per request would pass it. The address sanitizer
// keeps freed blocks aside for a while, so each whole grid packed there
// stays counted.
#ifdef KW_UNDER_ADDRESS_SANITIZER
constexpr long PEAK_GROWTH_KB = 48000;
#else
constexpr long PEAK_GROWTH_KB = 20000;
#endif
// Each attacker acts once a round.
constexpr uint32_t ROUND_MS = 50;
constexpr uint32_t ATTACK_MS = 3500;
// Where a player of a flat world starts, and the ground's top there.
const kw::Vec3 SPAWN(128.5f, 4.0f, 128.5f);
constexpr int16_t GROUND_Y = 1;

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

// The processor time the server has used, in ms.
long cpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the program's name, which ends at the last ')'.
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) user = std::stol(field);
        if (i == 15) system = std::stol(field);
    }
    return (user + system) * 1000 / sysconf(_SC_CLK_TCK);
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The log's lines that drop the player of that name: "leave NAME (ADDRESS) dropped: WHY".
size_t dropsOf(const std::string& log, const std::string& name) {
    size_t n = 0;
    kw::forEachLine(log, [&](const std::string& line, int) {
        const size_t at = line.find("leave " + name + " (");
        if (at != std::string::npos && line.find(") dropped: ", at) != std::string::npos) ++n;
    });
    return n;
}

// One hostile peer, and what the server told it.
struct Attacker {
    explicit Attacker(uint16_t port) : peer(port, ATTACKER) {}
    RawPeer peer;
    int greetedAt = -1;  // the round it greeted in
    bool fed = false;
    int connections = 0;
    int placedBack = 0;  // moves refused
    int truths = 0;      // cells' true states after refused edits
    int welcomes = 0;
    bool gone = false;
};

// Greets as `name` once connected; whether it has greeted.
bool greeted(Attacker& a, int round, const std::string& name) {
    if (a.greetedAt < 0 && a.peer.connected) {
        kw::HelloMessage h;
        h.name = name;
        a.peer.send(kw::encodeHello(h));
        a.greetedAt = round;
    }
    return a.greetedAt >= 0;
}

// Sends once, as soon as the attacker is connected.
std::function<void(Attacker&, int, int)> onConnect(const std::function<void(RawPeer&)>& send) {
    return [send](Attacker& a, int, int) {
        if (a.peer.connected && !a.fed) {
            a.fed = true;
            send(a.peer);
        }
    };
}

std::vector<unsigned char> hello(const std::string& name) {
    kw::HelloMessage h;
    h.name = name;
    return kw::encodeHello(h);
}

std::vector<unsigned char> move(const kw::Vec3& to) {
    kw::MoveMessage m;
    m.pose.x = kw::quantisePosition(to.x);
    m.pose.y = kw::quantisePosition(to.y);
    m.pose.z = kw::quantisePosition(to.z);
    return kw::encodeMove(m);
}

std::vector<unsigned char> putOn(int x, int z, int item) {
    kw::EditMessage m;
    m.kind = kw::EditKind::Put;
    m.x = static_cast<int16_t>(x);
    m.y = GROUND_Y;
    m.z = static_cast<int16_t>(z);
    m.face = kw::FACE_TOP;
    m.item = static_cast<uint8_t>(item);
    return kw::encodeEdit(m);
}

// Cells on the ground near the spawn, within reach of it, that no player
// stands in and the good players do not use.
std::vector<std::pair<int, int>> groundNearSpawn() {
    std::vector<std::pair<int, int>> cells;
    for (int z = 123; z <= 134; ++z)
        for (int x = 123; x <= 134; ++x)
            if (x != 128) cells.emplace_back(x, z);
    return cells;
}

// Items that no picker offers (the explosives' igniter, an animal and the
// cart are items of their own).
std::vector<int> itemsNoPickerOffers() {
    std::vector<int> items;
    for (int i = 71; i < 256; ++i)
        if (i < 200 || i > 201) items.push_back(i);
    return items;
}

// What the good players saw, for a case's own checks.
struct Seen {
    kw::NetClient& bob;
    const std::vector<kw::Animal>& herdBefore;
    const std::vector<std::unique_ptr<Attacker>>& attackers;
    const std::string& log;
};

const kw::RemotePlayer* seenAs(const kw::NetClient& c, const std::string& name) {
    for (const auto& entry : c.others())
        if (entry.second.name == name) return &entry.second;
    return nullptr;
}

struct Case {
    const char* what;
    int peers;
    // Each attacker's round: (attacker, its index, the round since the attack began).
    std::function<void(Attacker&, int, int)> play;
    const char* logOnce;   // a line the log holds exactly once
    const char* logNever;  // a text no line holds, if any
    std::function<void(const Seen&)> check;
};

void attack(std::vector<std::unique_ptr<Attacker>>& attackers, const std::vector<kw::NetClient*>& good, const Case& c) {
    const uint32_t start = kwtest::nowMs();
    int round = -1;
    while (kwtest::nowMs() - start < ATTACK_MS) {
        const int current = static_cast<int>((kwtest::nowMs() - start) / ROUND_MS);
        for (size_t i = 0; i < attackers.size(); ++i) {
            Attacker& a = *attackers[i];
            std::vector<std::vector<unsigned char>> got;
            const bool was = a.peer.connected;
            a.peer.service(got, a.gone);
            if (!was && a.peer.connected) ++a.connections;
            for (const auto& bytes : got) {
                if (bytes.empty()) continue;
                a.placedBack += bytes[0] == static_cast<unsigned char>(kw::MessageType::Placed);
                a.truths += bytes[0] == static_cast<unsigned char>(kw::MessageType::Cells);
                a.welcomes += bytes[0] == static_cast<unsigned char>(kw::MessageType::Welcome);
            }
            if (current != round) c.play(a, static_cast<int>(i), current);
        }
        round = current;
        for (kw::NetClient* g : good) g->service(kwtest::nowMs(), 1);
    }
}

TEST(HostileServer, TwoGoodPlayersPlayOnThroughEachAttack) {
    const auto cells = groundNearSpawn();
    const auto badItems = itemsNoPickerOffers();
    const Case cases[] = {
        {"connections that never greet", 12, [](Attacker&, int, int) {},
         "refuse connections from 127.0.0.2 for a while", "join ?", nullptr},
        {"handshakes renewed from many sockets", 30,
         [](Attacker& a, int, int round) {
             if (round % 8 == 7) a.peer.reconnect();
         },
         "refuse connections from 127.0.0.2 for a while", "join ?", nullptr},
        {"messages of a megabyte", 2, onConnect([](RawPeer& p) { p.send(std::vector<unsigned char>(1 << 20, 2)); }),
         "no greeting within 3 s", "message too long", nullptr},
        {"a name that forges a line", 1,
         onConnect([](RawPeer& p) { p.send(hello("x\n[2030-01-01 00:00:00] join admin\x1b[2J")); }),
         "refuse x\\x0a[2030-01-01 00:00:00] join admin\\x1b[2J", "\n[2030", nullptr},
        {"a name twice in another case", 1, onConnect([](RawPeer& p) { p.send(hello("ADA")); }), "refuse ADA",
         "join ADA", nullptr},
        {"a request for the world with trailing bytes", 1, onConnect([](RawPeer& p) {
             p.send(hello("Eve"));
             p.send({4, 1, 2});
         }),
         "malformed request for the world", "asked for the world again", nullptr},
        // Up out of reach of the herd on the ground, then a hit a round.
        {"hits on animals far off", 1,
         [](Attacker& a, int, int round) {
             if (!greeted(a, round, "Hunter")) return;
             const int k = round - a.greetedAt;
             if (k <= 24) {
                 a.peer.send(move(kw::Vec3(SPAWN.x, SPAWN.y + 1.5f * static_cast<float>(k), SPAWN.z)));
                 return;
             }
             kw::EditMessage hit;
             hit.kind = kw::EditKind::HitAnimal;
             hit.animal = static_cast<uint16_t>(k % 64);
             a.peer.send(kw::encodeEdit(hit));
         },
         "join Hunter", "dropped Hunter",
         [](const Seen& s) {
             EXPECT_EQ(s.attackers[0]->placedBack, 0) << "the climb stood";
             const kw::AnimalHerd& herd = s.bob.world()->getHerd();
             ASSERT_EQ(static_cast<size_t>(herd.count()), s.herdBefore.size()) << "no animal killed";
             for (int32_t i = 0; i < herd.count(); ++i)
                 EXPECT_GE(herd.animalAt(i).health, s.herdBefore[static_cast<size_t>(i)].health) << "animal " << i;
         }},
        // A put a round, each of another item, each on a cell of its own.
        {"puts of items no picker offers", 1,
         [&](Attacker& a, int, int round) {
             if (!greeted(a, round, "Mason")) return;
             const size_t k = static_cast<size_t>(round - a.greetedAt);
             if (k < cells.size() && k < badItems.size())
                 a.peer.send(putOn(cells[k].first, cells[k].second, badItems[k]));
         },
         "join Mason", "dropped Mason",
         [&](const Seen& s) {
             EXPECT_GT(s.attackers[0]->truths, 0) << "told the cells' true state";
             for (const auto& [x, z] : cells)
                 EXPECT_EQ(s.bob.world()->getTerrain().getBlock(x, GROUND_Y + 1, z), kw::BLOCK_AIR) << x << "," << z;
         }},
        // Three seconds of silence, then 100 cells at once and a dig there.
        {"a jump after silence", 1,
         [](Attacker& a, int, int round) {
             if (!greeted(a, round, "Leaper") || round - a.greetedAt != 60) return;
             a.peer.send(move(kw::Vec3(SPAWN.x, SPAWN.y, SPAWN.z + 100.0f)));
             kw::EditMessage dig;
             dig.kind = kw::EditKind::Dig;
             dig.x = 128;
             dig.y = GROUND_Y;
             dig.z = 228;
             dig.face = kw::FACE_TOP;
             a.peer.send(kw::encodeEdit(dig));
         },
         "join Leaper", "dropped Leaper",
         [](const Seen& s) {
             EXPECT_GT(s.attackers[0]->placedBack, 0) << "put back";
             EXPECT_NE(s.bob.world()->getTerrain().getBlock(128, GROUND_Y, 228), kw::BLOCK_AIR) << "the dig far off";
             const kw::RemotePlayer* leaper = seenAs(s.bob, "Leaper");
             ASSERT_NE(leaper, nullptr);
             EXPECT_LT((leaper->position - SPAWN).length(), 3.0f);
         }},
        // Eight cells a round, 160 a second, for twelve rounds: even a round
        // late, no step is within what a runner may do.
        {"moves faster than anyone runs", 1,
         [](Attacker& a, int, int round) {
             if (!greeted(a, round, "Dasher")) return;
             const int k = round - a.greetedAt;
             if (k >= 1 && k <= 12)
                 a.peer.send(move(kw::Vec3(SPAWN.x + 8.0f * static_cast<float>(k), SPAWN.y, SPAWN.z)));
         },
         "join Dasher", "dropped Dasher",
         [](const Seen& s) {
             EXPECT_GT(s.attackers[0]->placedBack, 0) << "put back";
             const kw::RemotePlayer* dasher = seenAs(s.bob, "Dasher");
             ASSERT_NE(dasher, nullptr);
             EXPECT_LT((dasher->position - SPAWN).length(), 3.0f);
         }},
        // Two bursts of 50 puts, 1.5 s apart: 20 of each stand.
        {"bursts of edits", 1,
         [&](Attacker& a, int, int round) {
             if (!greeted(a, round, "Builder")) return;
             const int k = round - a.greetedAt;
             if (k != 2 && k != 32) return;
             const size_t first = k == 2 ? 0 : 50;
             for (size_t j = first; j < first + 50; ++j) a.peer.send(putOn(cells[j].first, cells[j].second, 4));
         },
         "join Builder", "dropped Builder",
         [&](const Seen& s) {
             EXPECT_GT(s.attackers[0]->truths, 0) << "told the cells' true state";
             int first = 0, second = 0;
             for (size_t j = 0; j < 100; ++j)
                 (j < 50 ? first : second) +=
                     s.bob.world()->getTerrain().getBlock(cells[j].first, GROUND_Y + 1, cells[j].second) == 5;
             EXPECT_EQ(first, 20);
             EXPECT_EQ(second, 20);
         }},
        // Each greets and asks for the whole grid every round; dropped, it comes back.
        {"whole grids asked for in a loop", 4,
         [](Attacker& a, int i, int round) {
             if (a.gone) {
                 a.gone = false;
                 a.greetedAt = -1;
                 a.peer.reconnect();
                 return;
             }
             if (greeted(a, round, "Grid" + std::to_string(i * 100 + a.connections)))
                 a.peer.send(kw::encodeNeedFullWorld());
         },
         "refuse connections from 127.0.0.2 for a while", nullptr,
         [](const Seen& s) {
             int welcomes = 0;
             for (const auto& a : s.attackers) welcomes += a->welcomes;
             const int joins = static_cast<int>(count(s.log, " join Grid"));
             EXPECT_GE(joins, 4);
             EXPECT_LE(welcomes - joins, kw::WHOLE_WORLDS_PER_MINUTE) << "whole grids sent";
             // Ten connections a minute, three of them served a grid.
             EXPECT_LE(count(s.log, "asked for the whole world too often"), 7u);
         }},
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
        ada.sendPose(SPAWN, 0, 0);
        // The herd as it stood, once the server has said.
        kwtest::pumpClients(
            {&ada, &bob}, [] { return false; }, 600);
        const kw::AnimalHerd& seenHerd = bob.world()->getHerd();
        std::vector<kw::Animal> herdBefore;
        herdBefore.reserve(static_cast<size_t>(seenHerd.count()));
        for (int32_t i = 0; i < seenHerd.count(); ++i) herdBefore.push_back(seenHerd.animalAt(i));
        const long before = peakKb(server.pid);
        const long cpuBefore = cpuMs(server.pid);

        std::vector<std::unique_ptr<Attacker>> attackers;
        attackers.reserve(static_cast<size_t>(c.peers));
        for (int i = 0; i < c.peers; ++i) attackers.push_back(std::make_unique<Attacker>(port));
        attack(attackers, {&ada, &bob}, c);
        const long cpu = cpuMs(server.pid) - cpuBefore;

        // A put of Ada's reaches Bob within a second.
        kw::EditMessage put;
        put.kind = kw::EditKind::Put;
        put.x = 128;
        put.y = GROUND_Y;
        put.z = 131;
        put.face = kw::FACE_TOP;
        put.item = 4;
        ada.sendEdit(put);
        const uint32_t sent = kwtest::nowMs();
        EXPECT_TRUE(kwtest::pumpClients(
            {&ada, &bob}, [&] { return bob.world()->getTerrain().getBlock(128, 2, 131) == 5; }, 1000))
            << c.what;
        EXPECT_LT(kwtest::nowMs() - sent, 1000u) << c.what;
        // The herd's next word, and the attackers' last poses.
        kwtest::pumpClients(
            {&ada, &bob}, [] { return false; }, 600);
        EXPECT_TRUE(kwtest::playing(ada) && kwtest::playing(bob)) << c.what;
        EXPECT_LT(peakKb(server.pid) - before, PEAK_GROWTH_KB) << c.what << ": the server's memory grew";
        EXPECT_LT(cpu, static_cast<long>(ATTACK_MS / 2)) << c.what << ": the server's processor time";

        // A newcomer from the good players' address joins.
        kw::NetClient cy(nullptr);
        cy.connect("127.0.0.1", port, "Cy", "", kwtest::nowMs());
        EXPECT_TRUE(kwtest::pumpClients(
            {&ada, &bob, &cy}, [&] { return kwtest::playing(cy); }, 5000))
            << c.what;

        server.stop(SIGTERM);
        while (!server.line().empty()) {}
        EXPECT_EQ(count(server.output, c.logOnce), 1u) << c.what << "\n" << server.output;
        if (c.logNever) {
            const std::string never = c.logNever;
            // "dropped NAME": no line drops that player.
            const size_t seen =
                never.rfind("dropped ", 0) == 0 ? dropsOf(server.output, never.substr(8)) : count(server.output, never);
            EXPECT_EQ(seen, 0u) << c.what << "\n" << server.output;
        }
        for (const char* good : {"Ada", "Bob", "Cy"})
            EXPECT_EQ(dropsOf(server.output, good) + count(server.output, std::string("refuse ") + good + " ("), 0u)
                << c.what << "\n"
                << server.output;
        if (c.check) c.check(Seen{bob, herdBefore, attackers, server.output});
    }
}

}  // namespace
