// A real NetClient over a transport with no socket, fed a sequence of what
// a server does, decoded from the input: each step answers, welcomes,
// sends a part of a small world (at an offset near the right one or not),
// a message of play with fields from the input, raw bytes, a refusal or a
// hang-up, or lets time pass while the player acts. The client must never
// crash or leak, and keeps its word: once ended it stays ended for the
// same reason, in play it has a world, it sends only what a player may
// send and greets once, and the chat lines it hands out are lines a server
// may send, no more of them than it keeps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Network/NetClient.h"
#include "Network/NetProtocol.h"
#include "Network/WorldTransfer.h"
#include "World/Animal.h"
#include "World/AnimalFiles.h"
#include "World/Terrain.h"
#include "support/FakeClientTransport.h"

namespace {

using Message = std::vector<unsigned char>;

class Input {
public:
    Input(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool left() const { return at < size; }
    uint8_t u8() { return at < size ? data[at++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(u8() | u8() << 8); }
    int16_t near(int16_t centre, int spread) {
        return static_cast<int16_t>(centre + static_cast<int>(u8() % (2 * spread + 1)) - spread);
    }
    std::string text(size_t most) {
        // Mostly printable, sometimes a control byte.
        std::string s(u8() % (most + 1), 'a');
        for (char& c : s) c = static_cast<char>(u8() % 8 == 0 ? u8() : 0x20 + u8() % 95);
        return s;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

kw::WorldSnapshot smallWorld() {
    kw::WorldSnapshot s;
    s.grid.assign(kw::TERRAIN_CELLS, 0);
    for (size_t i = 0; i < 64; ++i) s.grid[i * 4099] = 1;
    return s;
}

// Made once: packing a world costs milliseconds.
const Message& packed() {
    static const Message p = kw::packWorld(smallWorld());
    return p;
}
// Made from its generator, its grid does not come out with the hash sent.
const Message& generated() {
    static const Message p = kw::packGeneratedWorld(kw::TERRAIN_FLAT, 1, {}, smallWorld());
    return p;
}

Message welcome(Input& in, uint32_t worldBytes) {
    kw::WelcomeMessage w;
    w.playerId = in.u8() % 4;
    w.worldBytes = worldBytes;
    if (in.u8() % 8 == 0) {
        const uint32_t base = in.u16();
        w.worldBytes = base << in.u8() % 16;
    }
    w.serverName = "Moor";
    return kw::encodeWelcome(w);
}

Message part(const Message& world, uint32_t offset, size_t length) {
    kw::WorldPartMessage m;
    m.offset = offset;
    const size_t from = std::min<size_t>(offset, world.size());
    const size_t to = std::min(world.size(), from + length);
    m.bytes.assign(world.begin() + static_cast<std::ptrdiff_t>(from), world.begin() + static_cast<std::ptrdiff_t>(to));
    return kw::encodeWorldPart(m);
}

Message playMessage(Input& in) {
    switch (in.u8() % 12) {
        case 0: {
            std::vector<kw::CellState> cells(in.u8() % 4);
            for (kw::CellState& c : cells) {
                c.x = in.near(128, 4);
                c.y = static_cast<int16_t>(in.u8() % 64);
                c.z = in.near(128, 4);
                c.value = in.u8() % 24;
            }
            return kw::encodeCells(cells);
        }
        case 1: {
            std::vector<kw::PlayerPose> poses(in.u8() % 4);
            for (kw::PlayerPose& p : poses) {
                p.id = in.u8() % 6;
                p.x = static_cast<int16_t>(in.u16());
                p.y = static_cast<int16_t>(in.u16());
                p.z = static_cast<int16_t>(in.u16());
                p.yaw = in.u16();
            }
            return kw::encodePlayers(poses);
        }
        case 2: {
            kw::PlayerJoinedMessage m;
            m.id = in.u8() % 6;
            m.name = in.text(20);
            return kw::encodePlayerJoined(m);
        }
        case 3: return kw::encodePlayerLeft(in.u8() % 6);
        case 4: {
            kw::CartMessage m;
            m.placed = in.u8() % 4 != 0;
            m.ridden = in.u8() % 2 == 0;
            m.rider = in.u8() % 6;
            m.pose.x = in.near(128 * 32, 200);
            m.pose.y = static_cast<int16_t>(in.u8() * 8);
            m.pose.z = in.near(128 * 32, 200);
            m.pose.angle = in.u16();
            return kw::encodeCart(m);
        }
        case 5: return kw::encodePlaced(in.near(128 * 32, 200), in.near(32 * 32, 200), in.near(128 * 32, 200));
        case 6: return kw::encodeDaylight(static_cast<float>(in.u8()) / 200.0f);
        case 7: {
            kw::ChatMessage m;
            m.kind = in.u8() % 2 == 0 ? kw::ChatKind::Player : kw::ChatKind::Server;
            if (m.kind == kw::ChatKind::Player) m.from = in.text(8);
            m.text = in.text(104);
            return kw::encodeChat(m);
        }
        case 8: {
            kw::RosterMessage m;
            m.maxPlayers = in.u8();
            m.players.resize(in.u8() % 5);
            for (kw::RosterEntry& e : m.players) {
                e.id = in.u8() % 6;
                e.roundTripMs = in.u16();
            }
            return kw::encodeRoster(m);
        }
        case 9: {
            // A whole herd, as the server sends it now and then.
            kw::GameRandom random(in.u8());
            std::vector<kw::Animal> herd;
            for (int n = in.u8() % 4; n > 0; --n) {
                const float x = 120.5f + static_cast<float>(in.u8() % 16);
                const float y = 30.5f + static_cast<float>(in.u8() % 8);
                const float z = 120.5f + static_cast<float>(in.u8() % 16);
                herd.emplace_back(x, y, z, in.u8() % 2, random);
            }
            return kw::encodeAnimalsMessage(kw::encodeAnimals(herd), static_cast<uint16_t>(herd.size()));
        }
        case 10: {
            std::vector<kw::AnimalMove> moves(in.u8() % 4);
            for (kw::AnimalMove& m : moves) {
                m.x = in.near(128 * 32, 300);
                m.y = static_cast<int16_t>(in.u8() * 8);
                m.z = in.near(128 * 32, 300);
                m.heading = in.u16();
                m.targetHeading = in.u16();
                m.health = in.u8();
                m.flags = in.u8() % 4;
                m.deathAngle = in.u8();
            }
            return kw::encodeHerdMoves(moves);
        }
        default: {
            kw::BurstMessage b;
            b.x = in.near(128, 3);
            b.y = static_cast<int16_t>(in.u8() % 64);
            b.z = in.near(128, 3);
            b.tile = in.u8();
            b.floorY = static_cast<int16_t>(in.u8() % 64);
            return kw::encodeBurst(b);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    auto owned = std::make_unique<kwtest::FakeClientTransport>();
    kwtest::FakeClientTransport& net = *owned;
    kw::NetClient client(nullptr, std::move(owned));
    uint32_t now = 1000;
    if (!client.connect("127.0.0.1", 27360, "Ada", "", now)) std::abort();
    // Where the next part of the world would go, as the server sees it.
    int offset = 0;
    std::string endedWith;
    size_t hellos = 0;
    bool answered = false;
    for (int step = 0; step < 48 && in.left(); ++step) {
        const uint8_t op = in.u8();
        switch (op % 12) {
            case 0:
                // A connection is answered once.
                if (!answered) net.answer();
                answered = true;
                break;
            case 1:
                net.deliver(welcome(in, static_cast<uint32_t>(packed().size())));
                offset = 0;
                break;
            case 2:
            case 3: {
                // A piece, or the rest; now and then at a wrong offset.
                auto at = static_cast<uint32_t>(offset);
                if (in.u8() % 8 == 0) at = static_cast<uint32_t>(std::max(0, offset + in.near(0, 3)));
                const size_t length = op % 12 == 3 ? packed().size() : 1 + in.u8() % 96;
                net.deliver(part(packed(), at, length));
                offset = static_cast<int>(at + length);
                break;
            }
            case 4:
                net.deliver(welcome(in, static_cast<uint32_t>(generated().size())));
                net.deliver(part(generated(), 0, generated().size()));
                break;
            case 5:
            case 6:
            case 7: net.deliver(playMessage(in)); break;
            case 8: {
                Message raw(in.u8() % 24);
                for (unsigned char& b : raw) b = in.u8();
                net.deliver(raw);
                break;
            }
            case 9: {
                const auto reason = static_cast<kw::RefuseReason>(in.u8() % 9);
                net.deliver(op & 0x10 ? kw::encodeClosing(reason) : kw::encodeRefused(reason));
                break;
            }
            case 10: net.push(op & 0x10 ? kw::ClientEvent::Kind::Lost : kw::ClientEvent::Kind::Disconnect); break;
            default: {
                now += static_cast<uint32_t>(in.u8()) * 40u;
                client.sendPose(kw::Vec3(128.5f, static_cast<float>(in.u8() % 70), 128.5f), 0, 0, op & 0x10);
                kw::EditMessage e;
                e.kind = static_cast<kw::EditKind>(in.u8() % 3);
                e.x = in.near(128, 4);
                e.y = static_cast<int16_t>(in.u8() % 64);
                e.z = in.near(128, 4);
                client.sendEdit(e);
                client.sendSay(in.text(8));
                client.smoothOthers(in.u8());
                break;
            }
        }
        client.service(now);
        // What it sent: only a player's messages, one greeting.
        for (const auto& s : net.sent) {
            if (!kw::checkedRule(s.bytes.data(), s.bytes.size(), kw::Direction::ToServer)) std::abort();
            hellos += s.bytes[0] == static_cast<unsigned char>(kw::MessageType::Hello) ? 1 : 0;
        }
        net.sent.clear();
        if (hellos > 1) std::abort();
        const float progress = client.downloadProgress();
        if (!(progress >= 0.0f && progress <= 1.0f)) std::abort();
        if (client.phase() == kw::ClientPhase::Playing && !client.world()) std::abort();
        const std::vector<kw::ChatEntry> lines = client.takeChat();
        if (lines.size() > kw::MAX_UNREAD_LINES) std::abort();
        for (const kw::ChatEntry& l : lines)
            if (!kw::isChatText(l.text)) std::abort();
        if (!endedWith.empty() && (client.phase() != kw::ClientPhase::Ended || client.endReason() != endedWith))
            std::abort();
        if (client.phase() == kw::ClientPhase::Ended) {
            endedWith = client.endReason();
            if (net.open) std::abort();  // play is over, and so is the connection
        }
    }
    (void)client.roster();
    return 0;
}
