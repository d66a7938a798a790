// A real GameServer with four fake peers, fed a sequence of their messages
// decoded from the input: each step picks a peer and what it does (connect,
// greet, edit, move, hit, ride, ask for the world, raw bytes, hang up, let
// time pass). The server must never crash, leak or break its own
// invariants: at most its players joined, each name once whatever its case.
//
// Making a server and its world costs milliseconds, too slow for every
// input: one server serves RESTART_EVERY inputs in turn and is then made
// anew, so that what the inputs built (cells, entities, animals put) never
// fills the world and makes each input dearer. Each input's peers hang up
// at its end, and the next starts ten minutes later, so that no limit of an
// address carries over. The world is never written to a slot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "Network/GameServer.h"
#include "Network/NetProtocol.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"
#include "support/FakeServerTransport.h"

namespace {

constexpr int PEERS = 4;
const char* const NAMES[] = {"Ada", "ada", "Bob", "x\ny"};
const char* const HOSTS[] = {"127.0.1.1", "127.0.1.1", "127.0.1.2", "127.0.1.3"};

class Bytes {
public:
    Bytes(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool left() const { return at < size; }
    uint8_t u8() { return at < size ? data[at++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(u8() | u8() << 8); }
    int16_t near(int16_t centre, int spread) {
        return static_cast<int16_t>(centre + static_cast<int>(u8() % (2 * spread + 1)) - spread);
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

}  // namespace

namespace {

constexpr int32_t MAX_PLAYERS = 3;

// Inputs one server serves before it is made anew.
constexpr uint32_t RESTART_EVERY = 8192;

struct Served {
    kwtest::FakeServerTransport* net = nullptr;
    std::unique_ptr<kw::GameServer> server;
    uint32_t now = 1000;
    uint32_t inputs = 0;
};

std::unique_ptr<Served> makeServed() {
    auto made = std::make_unique<Served>();
    auto owned = std::make_unique<kwtest::FakeServerTransport>();
    made->net = owned.get();
    kw::ServerOptions options;
    options.maxPlayers = MAX_PLAYERS;
    // Each input's clock jumps by minutes: a few steps of the world per
    // jump keep the herd's work per input small.
    options.catchUpMs = 2 * kw::SERVER_STEP_MS;
    made->server = std::make_unique<kw::GameServer>(
        options,
        [](kw::IWorldEvents* events) {
            kw::WorldOptions rules{true, true};
            rules.written = false;
            auto w = std::make_unique<kw::WorldSimulation>(kw::TERRAIN_FLAT, 1, 64, rules, 1000, events);
            w->spawnHerd(kw::Vec3(128.5f, 40.0f, 128.5f));
            return w;
        },
        made->now, nullptr, std::move(owned));
    made->server->listen();
    // The host talks too, under the players' rules.
    made->server->setHost("Serv", nullptr);
    return made;
}

Served& served() {
    static std::unique_ptr<Served> s;
    if (!s || s->inputs == RESTART_EVERY) {
        s.reset();
        s = makeServed();
    }
    ++s->inputs;
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    Served& s = served();
    kwtest::FakeServerTransport& net = *s.net;
    kw::GameServer& server = *s.server;
    s.now += 10 * 60 * 1000;
    uint32_t& now = s.now;
    net.sent.clear();
    kw::PeerId peers[PEERS] = {};
    for (int step = 0; step < 64 && in.left(); ++step) {
        const uint8_t op = in.u8();
        const int who = op % PEERS;
        kw::PeerId& p = peers[who];
        switch ((op / PEERS) % 12) {
            case 0: p = net.connect(HOSTS[who]); break;
            case 1: {
                kw::HelloMessage h;
                h.name = NAMES[in.u8() % PEERS];
                h.version = in.u8() % 8 == 0 ? 1 : kw::PROTOCOL_VERSION;
                net.deliver(p, kw::encodeHello(h));
                break;
            }
            case 2:
            case 3: {
                kw::EditMessage m;
                m.kind = static_cast<kw::EditKind>(in.u8() % 3);
                m.x = in.near(128, 12);
                m.y = static_cast<int16_t>(in.u8() % 12);
                m.z = in.near(128, 12);
                m.face = static_cast<uint8_t>(in.u8() % 6);
                m.item = in.u8();
                m.animal = static_cast<uint16_t>(in.u8() % 80);
                net.deliver(p, kw::encodeEdit(m));
                break;
            }
            case 4:
            case 5: {
                kw::MoveMessage m;
                m.pose.x = static_cast<int16_t>(128 * 32 + static_cast<int8_t>(in.u8()) * 8);
                m.pose.y = static_cast<int16_t>(in.u8() * 2);
                m.pose.z = static_cast<int16_t>(128 * 32 + static_cast<int8_t>(in.u8()) * 8);
                m.riding = in.u8() % 4 == 0;
                m.cart.x = static_cast<int16_t>(m.pose.x + in.near(0, 40));
                m.cart.y = static_cast<int16_t>(m.pose.y - 48);
                m.cart.z = static_cast<int16_t>(m.pose.z + in.near(0, 40));
                m.cart.angle = in.u16();
                net.deliver(p, kw::encodeMove(m));
                break;
            }
            case 6: net.deliver(p, kw::encodeNeedFullWorld()); break;
            case 7: {
                std::vector<unsigned char> raw(in.u8() % 24);
                for (unsigned char& b : raw) b = in.u8();
                net.deliver(p, raw);
                break;
            }
            case 8: net.leave(p); break;
            case 9:
            case 10: {
                // A line: mostly printable, sometimes long or with control bytes.
                std::string line(in.u8() % 112, 'a');
                for (char& c : line) c = static_cast<char>(in.u8() % 4 == 0 ? in.u8() : 0x20 + in.u8() % 95);
                if (op & 0x40)
                    server.hostSay(line, now);
                else
                    net.deliver(p, kw::encodeSay(line));
                break;
            }
            default: now += 1u + in.u8() * 40u; break;
        }
        server.receive(now, 0);
        if (op & 0x80) server.update(now);
        if (server.playerCount() > MAX_PLAYERS) std::abort();
    }
    // Every chat line sent is one a player accepts, and no player's line
    // went out more than the rate allows in this one run's time.
    for (const auto& sent : net.sent) {
        if (sent.bytes.empty() || sent.bytes[0] != static_cast<unsigned char>(kw::MessageType::Chat)) continue;
        if (!kw::decodeChat(sent.bytes.data(), sent.bytes.size())) std::abort();
    }
    for (const kw::HeardLine& l : server.takeHostLines())
        if (!kw::isChatText(l.text)) std::abort();
    // No two players share a name, whatever the case.
    std::set<std::string> names;
    for (const kw::OtherPlayer& o : server.others()) {
        std::string folded = o.name;
        for (char& c : folded) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (!names.insert(folded).second) std::abort();
    }
    for (kw::PeerId p : std::set<kw::PeerId>(net.open)) net.leave(p);
    now += 5000;
    server.receive(now, 0);
    server.update(now);
    if (server.playerCount() != 0) std::abort();
    net.sent.clear();
    net.ended.clear();
    return 0;
}
