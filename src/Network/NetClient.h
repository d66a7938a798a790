// A player's end of a server connection: it greets the server, downloads
// the world into a copy of its own (a mirror simulation, never saved),
// keeps that copy in step with what the server sends, and sends the
// player's actions and pose. It needs no window: the game's scene and the
// test bots use it alike. The time comes in as an argument, the server
// through a transport (ENet's unless one is given).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Core/Vec.h"
#include "Network/ClientTransport.h"
#include "Network/NetProtocol.h"
#include "World/IConnection.h"

namespace kw {

class IWorldEvents;
class WorldSimulation;

enum class ClientPhase { Connecting, Greeting, Downloading, Playing, Ended };

// A connection attempt ends within this when nobody answers.
constexpr uint32_t CONNECT_TIMEOUT_MS = 5000;
// Chat lines kept until they are taken; older ones go first.
constexpr size_t MAX_UNREAD_LINES = 200;

struct RemotePlayer {
    std::string name;
    Vec3 position;  // as last sent
    Vec3 shown;     // moved smoothly toward position
    float yaw = 0, pitch = 0;
    bool seen = false;  // a pose has come
};

// Makes the cells of a world what the server says they are: their values,
// their entities (those that stay keep their place in the list, as on the
// server) and the rails on them.
void applyCellStates(WorldSimulation& world, const std::vector<CellState>& cells);

class NetClient {
public:
    // events hears the mirror's effects (the bursts the server sends too).
    explicit NetClient(IWorldEvents* events);
    NetClient(IWorldEvents* events, std::unique_ptr<IClientTransport> transport);
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Starts connecting; false (and Ended with its reason) when the host
    // name does not resolve.
    bool connect(const std::string& host, uint16_t port, const std::string& name, const std::string& password,
                 uint32_t now);
    // Handles what arrived, waiting up to waitMs for it.
    void service(uint32_t now, uint32_t waitMs = 0);
    // Says goodbye and ends the connection at once.
    void disconnect();
    // Ends at once without a word to the server, as a killed process would.
    void vanish();

    ClientPhase phase() const { return currentPhase; }
    // The name the server greeted with (its --name); empty before the greeting.
    const std::string& serverName() const { return greetedBy; }
    // Why play ended ("Server closed", "Connection lost", ...).
    const std::string& endReason() const { return reason; }
    // Of the world download, 0 .. 1.
    float downloadProgress() const;
    uint8_t playerId() const { return ownId; }
    WorldSimulation* world() { return mirror.get(); }
    const std::map<uint8_t, RemotePlayer>& others() const { return players; }
    // Where the server put the player back after a move it refused, once.
    std::optional<Vec3> takePlacement();

    // The player's actions; the mirror is changed by the caller (at once,
    // as the player sees it), the server's answer settles it.
    void sendEdit(EditMessage m);
    // riding: the player sits in the cart, which goes out with the pose as
    // the copy has it.
    void sendPose(const Vec3& eye, float yaw, float pitch, bool riding = false);
    // A chat line for everyone (the server says whether it passes).
    void sendSay(const std::string& text);
    // The chat lines heard since the last take, in order.
    std::vector<ChatEntry> takeChat();
    // Who is on, as the server last said, with this player's own line marked.
    Roster roster() const;
    // Who hears the world's effects from now on.
    void setEvents(IWorldEvents* listener);
    // Moves the shown positions of the others toward their last pose, and
    // the cart toward where another player's ride has taken it.
    void smoothOthers(uint32_t frameMs);

    // Bytes sent and received so far: the messages, and all the transport put on the wire.
    uint64_t bytesIn() const { return received; }
    uint64_t bytesOut() const { return sent; }
    uint64_t wireBytesIn() const;
    uint64_t wireBytesOut() const;

private:
    using Handler = bool (NetClient::*)(const unsigned char*, size_t);
    struct HandlerEntry {
        MessageType type;
        Handler handle;
        bool needsWorld;  // only once the world is here
    };
    // One handler for each message a server sends; false: the message was bad.
    static const HandlerEntry HANDLERS[];
    bool onRefused(const unsigned char* bytes, size_t length);
    bool onClosing(const unsigned char* bytes, size_t length);
    bool onWelcome(const unsigned char* bytes, size_t length);
    bool onWorldPart(const unsigned char* bytes, size_t length);
    bool onChat(const unsigned char* bytes, size_t length);
    bool onRoster(const unsigned char* bytes, size_t length);
    bool onCells(const unsigned char* bytes, size_t length);
    bool onAnimals(const unsigned char* bytes, size_t length);
    bool onHerdMoves(const unsigned char* bytes, size_t length);
    bool onPlayers(const unsigned char* bytes, size_t length);
    bool onPlayerJoined(const unsigned char* bytes, size_t length);
    bool onPlayerLeft(const unsigned char* bytes, size_t length);
    bool onCart(const unsigned char* bytes, size_t length);
    bool onPlaced(const unsigned char* bytes, size_t length);
    bool onDaylight(const unsigned char* bytes, size_t length);
    bool onBurst(const unsigned char* bytes, size_t length);

    void receive(const unsigned char* bytes, size_t length, uint32_t now);
    // The server sent what it may not: play ends.
    void lose();
    void end(const std::string& why);
    void applyCart(const CartMessage& c);
    // On the channel the message's rule names.
    void send(const std::vector<unsigned char>& bytes);

    IWorldEvents* events;
    std::unique_ptr<IClientTransport> transport;
    ClientPhase currentPhase = ClientPhase::Ended;
    std::string reason;
    std::string address;
    std::string name, password;
    uint32_t startedAt = 0;
    uint8_t ownId = 0;
    uint32_t worldBytes = 0;
    std::string greetedBy;
    std::vector<unsigned char> download;
    std::unique_ptr<WorldSimulation> mirror;
    std::map<uint8_t, RemotePlayer> players;
    uint32_t editSequence = 0;
    uint16_t moveSequence = 0;
    bool closingHeard = false;
    bool askedWholeWorld = false;
    std::optional<Vec3> placement;
    // What the last pose said: the player rides the cart, with the eye there.
    bool riding = false;
    Vec3 lastEye;
    // Where another player's ride has taken the cart; the copy's cart gets there smoothly.
    std::optional<Vec3> cartGoal;
    // The clouds of the server's bursts, spread as this player likes.
    GameRandom burstSpread{7};
    uint64_t received = 0, sent = 0;
    std::vector<ChatEntry> heard;
    RosterMessage lastRoster;
};

}  // namespace kw
