// The game's client over a transport with no socket: the test plays the
// server, so a server that sends its world in odd pieces, breaks the rules
// or goes quiet is a list of messages, and the time is the test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Network/NetClient.h"
#include "Network/NetProtocol.h"
#include "Network/WorldTransfer.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"
#include "support/FakeClientTransport.h"

namespace {

using Bytes = std::vector<unsigned char>;
using kw::ClientPhase;

// An empty world but for one stone cell, small when packed.
kw::WorldSnapshot smallWorld() {
    // The grid must be sized to the whole terrain, because a later test compares it cell by cell
    // with the world the client builds. The one stone gives that comparison something besides
    // zeros to find.
    kw::WorldSnapshot s;
    s.grid.assign(kw::TERRAIN_CELLS, 0);
    s.grid[12345] = 1;
    return s;
}

// worldBytes is the size the client is told to expect. The caller sets it freely, so a test can
// announce more or less than it then sends.
Bytes welcome(uint32_t worldBytes, const std::string& server = "Moor") {
    kw::WelcomeMessage w;
    w.playerId = 3;
    w.worldBytes = worldBytes;
    w.serverName = server;
    return kw::encodeWelcome(w);
}

// Cuts the half-open range [from, to) out of the packed world. The offset is passed apart from the
// range, since it is only what the message claims: part(11, w, 11, 20) carries 9 bytes and says
// they start at 11.
Bytes part(uint32_t offset, const Bytes& world, size_t from, size_t to) {
    kw::WorldPartMessage m;
    m.offset = offset;
    m.bytes.assign(world.begin() + static_cast<std::ptrdiff_t>(from), world.begin() + static_cast<std::ptrdiff_t>(to));
    return kw::encodeWorldPart(m);
}

Bytes chat(const std::string& from, const std::string& text) {
    kw::ChatMessage m;
    m.from = from;
    m.text = text;
    return kw::encodeChat(m);
}

// Each test drives a real client by hand: it queues events on the fake transport, then calls
// service, which is where the client reacts to them. The client owns the transport and net only
// borrows it, so net is good until the next fresh().
class ClientOnFake : public ::testing::Test {
protected:
    ClientOnFake() { fresh(); }
    // A new client on a new transport, not yet connecting.
    void fresh() {
        // The raw pointer has to be taken before the move, which leaves owned empty. Assigning the
        // new client then destroys the old one together with its transport.
        auto owned = std::make_unique<kwtest::FakeClientTransport>();
        net = owned.get();
        client = std::make_unique<kw::NetClient>(nullptr, std::move(owned));
    }
    // A failed ASSERT in a helper returns from the helper alone, so the calling test runs on after
    // it.
    void start() { ASSERT_TRUE(client->connect("127.0.0.1", 27360, "Ada", "sesame", now)); }
    // Queues the whole list before a single service call, so the client meets the messages in one
    // pass. Tests about what is read after an ending message depend on this.
    void serve(const std::vector<Bytes>& messages) {
        for (const Bytes& m : messages) net->deliver(m);
        client->service(now);
    }
    // Connected, greeted and the whole world received in one part.
    void play() {
        start();
        net->answer();
        // The answer, the welcome and the world are still queued together here, so one service
        // call takes the client from Connecting to Playing.
        serve({welcome(static_cast<uint32_t>(packed.size())), part(0, packed, 0, packed.size())});
        ASSERT_EQ(client->phase(), ClientPhase::Playing);
    }

    const Bytes packed = kw::packWorld(smallWorld());
    // Milliseconds that move only when a test adds to them, so a timeout can be met exactly. The
    // start is not zero, so times are measured from the connect and not from nought.
    uint32_t now = 50000;
    kwtest::FakeClientTransport* net = nullptr;
    std::unique_ptr<kw::NetClient> client;
};

TEST_F(ClientOnFake, GreetsOnlyOnceTheServerAnswersAndActsOnlyInPlay) {
    start();
    EXPECT_EQ(net->connectedTo, "127.0.0.1:27360");
    EXPECT_EQ(client->phase(), ClientPhase::Connecting);
    // Servicing without an answer must send nothing: the greeting holds the password and waits for
    // the connection.
    client->service(now);
    EXPECT_TRUE(net->sent.empty());

    net->answer();
    client->service(now);
    EXPECT_EQ(client->phase(), ClientPhase::Greeting);
    // take removes what it returns. That is why the check further down can expect sent to be empty
    // although a greeting did go out.
    const auto hellos = net->take(kw::MessageType::Hello);
    ASSERT_EQ(hellos.size(), 1u);
    EXPECT_EQ(hellos[0].channel, kw::CHANNEL_RELIABLE);
    EXPECT_TRUE(hellos[0].reliable);
    const auto hello = kw::decodeHello(hellos[0].bytes.data(), hellos[0].bytes.size());
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->name, "Ada");
    EXPECT_EQ(hello->password, "sesame");
    EXPECT_EQ(hello->version, kw::PROTOCOL_VERSION);

    // Before the world has come, the player's actions go nowhere.
    client->sendPose(kw::Vec3(1, 2, 3), 0, 0);
    client->sendEdit(kw::EditMessage{});
    client->sendSay("hello");
    EXPECT_TRUE(net->sent.empty());
    // The frame is 5 bytes: one for the type, two for the version and one length byte each for
    // name and password. With "Ada" and "sesame" that makes 14, and the three refused actions
    // added nothing.
    EXPECT_EQ(client->bytesOut(), 5u + 3u + 6u) << "the greeting alone: its frame, the name, the password";
}

TEST_F(ClientOnFake, AWorldInUnevenPartsIsPlayedWithWhatCameBeforeItPassedBy) {
    start();
    net->answer();
    const size_t n = packed.size();
    // The cuts below need room: the middle part runs from 1 to n - 7. It also keeps one byte under
    // a tenth of the world, as the progress check expects.
    ASSERT_GT(n, 20u);
    serve({welcome(static_cast<uint32_t>(n))});
    EXPECT_EQ(client->phase(), ClientPhase::Downloading);
    EXPECT_EQ(client->serverName(), "Moor");
    EXPECT_EQ(client->playerId(), 3);
    EXPECT_EQ(client->downloadProgress(), 0.0f);

    // One byte, then what a server may send around a download, then the rest in two.
    serve({part(0, packed, 0, 1), kw::encodeDaylight(0.5f), kw::encodePlayerLeft(9), kw::encodeBurst({})});
    // The three other messages neither end the download nor count as part of it; the next part
    // still continues at offset 1.
    EXPECT_EQ(client->phase(), ClientPhase::Downloading);
    EXPECT_GT(client->downloadProgress(), 0.0f);
    EXPECT_LT(client->downloadProgress(), 0.1f);
    // Carries n - 8 bytes and leaves the last 7 missing, so progress has to stop short of 1.
    serve({part(1, packed, 1, n - 7)});
    EXPECT_LT(client->downloadProgress(), 1.0f);
    serve({part(static_cast<uint32_t>(n - 7), packed, n - 7, n)});
    ASSERT_EQ(client->phase(), ClientPhase::Playing);
    EXPECT_EQ(client->downloadProgress(), 1.0f);
    EXPECT_FALSE(net->hungUp);
    const kw::Terrain& t = client->world()->getTerrain();
    const std::vector<uint8_t> grid = smallWorld().grid;
    EXPECT_TRUE(std::equal(grid.begin(), grid.end(), t.rawBlocks()));
    // The daylight sent before the world was passed by: the world's own holds.
    EXPECT_FLOAT_EQ(client->world()->getDayClock().level(), 1.0f);

    client->sendSay("hello");
    const auto says = net->take(kw::MessageType::Say);
    ASSERT_EQ(says.size(), 1u);
    EXPECT_TRUE(says[0].reliable);
}

// A world that fails its hash is not a breach the first time: the client asks for the full one and
// goes back to Greeting. A second failure ends the connection.
TEST_F(ClientOnFake, AWorldThatComesOutOtherwiseIsAskedForWholeOnce) {
    start();
    net->answer();
    // Made from its generator here, the grid will not have the hash sent with it.
    const Bytes generated = kw::packGeneratedWorld(kw::TERRAIN_FLAT, 1, {}, smallWorld());
    // The welcome is sent again with the world, because after asking the client is back in
    // Greeting and a download starts from a welcome.
    const auto wrongGenerated = [&] {
        serve({welcome(static_cast<uint32_t>(generated.size())), part(0, generated, 0, generated.size())});
    };
    wrongGenerated();
    EXPECT_EQ(client->phase(), ClientPhase::Greeting);
    EXPECT_EQ(net->take(kw::MessageType::NeedFullWorld).size(), 1u);
    EXPECT_FALSE(net->hungUp);

    // Asked once; the same again is a server that cannot give the world.
    wrongGenerated();
    EXPECT_EQ(client->phase(), ClientPhase::Ended);
    EXPECT_EQ(client->endReason(), "Connection lost");
    EXPECT_TRUE(net->hungUp);
    // The first request was already taken out above, so an empty result means that no second one
    // was sent.
    EXPECT_TRUE(net->take(kw::MessageType::NeedFullWorld).empty());
}

TEST_F(ClientOnFake, TheWholeWorldAfterAskingIsPlayed) {
    start();
    net->answer();
    const Bytes generated = kw::packGeneratedWorld(kw::TERRAIN_FLAT, 1, {}, smallWorld());
    serve({welcome(static_cast<uint32_t>(generated.size())), part(0, generated, 0, generated.size())});
    ASSERT_EQ(client->phase(), ClientPhase::Greeting);
    // A second welcome is allowed here only because the client went back to Greeting. During a
    // download the same message is a breach, as the table below has it.
    serve({welcome(static_cast<uint32_t>(packed.size())), part(0, packed, 0, packed.size())});
    EXPECT_EQ(client->phase(), ClientPhase::Playing);
}

// Each of these a server may not send; the player hangs up and says why.
struct Breach {
    const char* what;
    // A plain function pointer, so the lambdas may capture nothing. The packed world comes in as
    // an argument because it belongs to the fixture, which the table cannot reach.
    std::vector<Bytes> (*messages)(const Bytes& world);
};

// What comes before the offending message in an entry is in order, so that the named breach alone
// can be the cause of the hang-up. Keep to that when adding entries.
const Breach BREACHES[] = {
    {"a part before the welcome", [](const Bytes& w) { return std::vector<Bytes>{part(0, w, 0, w.size())}; }},
    {"a second welcome",
     [](const Bytes& w) {
         const auto n = static_cast<uint32_t>(w.size());
         // Both welcomes announce the same size, so it is the repetition that is refused and not a
         // change of size.
         return std::vector<Bytes>{welcome(n), welcome(n)};
     }},
    {"a welcome to an empty world", [](const Bytes&) { return std::vector<Bytes>{welcome(0)}; }},
    {"a welcome to a world larger than any",
     [](const Bytes&) { return std::vector<Bytes>{welcome(static_cast<uint32_t>(kw::MAX_PACKED_WORLD_BYTES) + 1)}; }},
    {"a welcome cut short",
     [](const Bytes& w) {
         Bytes m = welcome(static_cast<uint32_t>(w.size()));
         m.pop_back();
         return std::vector<Bytes>{m};
     }},
    {"a part that skips a byte",
     [](const Bytes& w) {
         // After bytes 0 to 9 the client expects offset 10. The part at 11 leaves a hole that
         // later parts could not fill in order.
         return std::vector<Bytes>{welcome(static_cast<uint32_t>(w.size())), part(0, w, 0, 10), part(11, w, 11, 20)};
     }},
    {"a part sent twice",
     [](const Bytes& w) {
         return std::vector<Bytes>{welcome(static_cast<uint32_t>(w.size())), part(0, w, 0, 10), part(0, w, 0, 10)};
     }},
    {"a part past the announced end",
     [](const Bytes& w) {
         // Announces one byte less than the part carries, so the part starts correctly at 0 but
         // ends one past the promised size.
         return std::vector<Bytes>{welcome(static_cast<uint32_t>(w.size() - 1)), part(0, w, 0, w.size())};
     }},
    {"a world that does not unpack",
     [](const Bytes& w) {
         // Junk of the announced length passes the checks on size and offset, so the failure is
         // left to the unpacking.
         const Bytes junk(w.size(), 0x42);
         return std::vector<Bytes>{welcome(static_cast<uint32_t>(w.size())), part(0, junk, 0, junk.size())};
     }},
    {"a message only players send", [](const Bytes&) { return std::vector<Bytes>{kw::encodeSay("hi")}; }},
    {"a type no message has",
     [](const Bytes&) {
         return std::vector<Bytes>{Bytes{0xee, 0}};
     }},
    {"an empty message", [](const Bytes&) { return std::vector<Bytes>{Bytes{}}; }},
    {"a refusal for no reason",
     [](const Bytes&) {
         return std::vector<Bytes>{Bytes{static_cast<unsigned char>(kw::MessageType::Refused), 0}};
     }},
    {"a chat line with a control character", [](const Bytes&) { return std::vector<Bytes>{chat("Bob", "a\x07z")}; }},
    {"a chat line from a player without a name", [](const Bytes&) { return std::vector<Bytes>{chat("", "hi")}; }},
};

TEST_F(ClientOnFake, AServerThatBreaksTheRulesIsHungUpOn) {
    for (const Breach& b : BREACHES) {
        SCOPED_TRACE(b.what);
        // A client that has ended does not start again, so each breach gets its own client and
        // transport.
        fresh();
        start();
        net->answer();
        serve(b.messages(packed));
        EXPECT_EQ(client->phase(), ClientPhase::Ended);
        EXPECT_EQ(client->endReason(), "Connection lost");
        EXPECT_TRUE(net->hungUp);
        // No half-received world may be left behind, even where the download had begun.
        EXPECT_EQ(client->world(), nullptr);
    }
}

TEST_F(ClientOnFake, NothingIsReadAfterARefusal) {
    start();
    net->answer();
    serve({kw::encodeRefused(kw::RefuseReason::WrongPassword), welcome(static_cast<uint32_t>(packed.size()))});
    EXPECT_EQ(client->phase(), ClientPhase::Ended);
    EXPECT_EQ(client->endReason(), "Wrong password");
    EXPECT_TRUE(net->hungUp);
    EXPECT_EQ(client->serverName(), "") << "the welcome behind the refusal was not read";
    // Also clears the greeting out of sent, so that the last check of this test can show that no
    // second one follows.
    EXPECT_EQ(net->take(kw::MessageType::Hello).size(), 1u);
    // Ended stays ended, whatever a transport still hands out.
    net->open = true;
    // An answer is what draws a greeting from a client that is connecting. One that has ended must
    // ignore it, and the welcome after it.
    net->answer();
    net->deliver(welcome(static_cast<uint32_t>(packed.size())));
    client->service(now);
    EXPECT_EQ(client->endReason(), "Wrong password");
    EXPECT_EQ(client->serverName(), "");
    EXPECT_TRUE(net->sent.empty());
}

TEST_F(ClientOnFake, HowAConnectionEndsIsSaid) {
    struct Case {
        const char* what;
        void (*act)(kwtest::FakeClientTransport&);
        // Whether the transport answers before the end comes. Without an answer the reason names
        // the address that was tried.
        bool greeted;
        const char* reason;
    };
    using Kind = kw::ClientEvent::Kind;
    const Case cases[] = {
        {"hung up on before it answered", [](kwtest::FakeClientTransport& n) { n.push(Kind::Disconnect); }, false,
         "Could not reach 127.0.0.1:27360"},
        {"hung up on in play", [](kwtest::FakeClientTransport& n) { n.push(Kind::Disconnect); }, true,
         "Connection lost"},
        {"a message too long announced", [](kwtest::FakeClientTransport& n) { n.push(Kind::Lost); }, true,
         "Connection lost"},
        {"the server closing",
         [](kwtest::FakeClientTransport& n) { n.deliver(kw::encodeClosing(kw::RefuseReason::ServerClosed)); }, true,
         "Server closed"},
        {"kicked", [](kwtest::FakeClientTransport& n) { n.deliver(kw::encodeClosing(kw::RefuseReason::Kicked)); }, true,
         "Kicked"},
        {"name in use",
         [](kwtest::FakeClientTransport& n) { n.deliver(kw::encodeRefused(kw::RefuseReason::NameInUse)); }, true,
         "Name in use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        start();
        // The answer is queued ahead of the act, so one service call handles both in that order.
        // No world is served, so the client ends before Playing in each case.
        if (c.greeted) net->answer();
        c.act(*net);
        client->service(now);
        EXPECT_EQ(client->phase(), ClientPhase::Ended);
        EXPECT_EQ(client->endReason(), c.reason);
    }
}

TEST_F(ClientOnFake, ASilentServerIsLeftAfterFiveSecondsWithoutAWord) {
    start();
    // The limit is exclusive: at 50000 plus the timeout the client still waits, and one
    // millisecond later it gives up.
    now += kw::CONNECT_TIMEOUT_MS;
    client->service(now);
    EXPECT_EQ(client->phase(), ClientPhase::Connecting) << "five seconds exactly";
    now += 1;
    client->service(now);
    EXPECT_EQ(client->phase(), ClientPhase::Ended);
    EXPECT_EQ(client->endReason(), "Could not reach 127.0.0.1:27360");
    // No connection was ever made, so the transport is dropped without a goodbye.
    EXPECT_TRUE(net->abandoned);
    EXPECT_FALSE(net->hungUp);
}

TEST_F(ClientOnFake, AnAddressThatDoesNotResolveEndsAtOnce) {
    net->reachable = false;
    // The failure shows in the return value and in the phase at once, with no service call needed.
    EXPECT_FALSE(client->connect("127.0.0.1", 27360, "Ada", "", now));
    EXPECT_EQ(client->phase(), ClientPhase::Ended);
    EXPECT_EQ(client->endReason(), "Could not reach 127.0.0.1:27360");
}

TEST_F(ClientOnFake, LeavingSaysGoodbyeAndVanishingDoesNot) {
    play();
    client->disconnect();
    EXPECT_TRUE(net->hungUp);
    EXPECT_EQ(client->endReason(), "Disconnected");

    // The second half needs a new transport, since hungUp is already set on the first.
    fresh();
    play();
    client->vanish();
    EXPECT_TRUE(net->abandoned);
    EXPECT_FALSE(net->hungUp);
    EXPECT_EQ(client->endReason(), "Disconnected");
}

TEST_F(ClientOnFake, AChatFloodKeepsTheLatestLinesInOrder) {
    play();
    std::vector<Bytes> flood;
    flood.reserve(250);
    // The lines are numbered so that the survivors can be told apart: of 250 the client keeps 200,
    // which drops 0 to 49 and leaves 50 to 249.
    for (int i = 0; i < 250; ++i) flood.push_back(chat("Bob", "line " + std::to_string(i)));
    serve(flood);
    const std::vector<kw::ChatEntry> lines = client->takeChat();
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines.front().text, "line 50");
    EXPECT_EQ(lines.back().text, "line 249");
    EXPECT_EQ(lines.back().from, "Bob");
    // Taking the lines empties the store, so a line is handed out once.
    EXPECT_TRUE(client->takeChat().empty());
    EXPECT_EQ(client->phase(), ClientPhase::Playing);
}

}  // namespace
