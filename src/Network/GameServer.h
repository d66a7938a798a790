// A server that hosts one world for players over ENet. It runs the world's
// simulation (the only one that decides anything), applies the players'
// actions with the click rules and the acting player's reach, and sends
// every change to every player in one order: the cells as they now are,
// the herd, the bursts, the day, and where the other players stand.
//
// Everything that arrives is outside input: a message that does not
// decode, is too long, or comes too often ends its sender's connection,
// with a line in the log; a connection that does not greet in time is
// dropped, and each address may hold only a few connections and open only
// a few a minute. Nothing a peer sent reaches the log unescaped. The
// server reads no clock: the time comes in. It reaches its players through
// an IServerTransport (ENet's unless one is given).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Observer.h"
#include "Network/NetProtocol.h"
#include "Network/PoseSchedule.h"
#include "Network/ServerTransport.h"
#include "World/IWorldEvents.h"
#include "World/IWorldLink.h"
#include "World/PlayerBody.h"

namespace kw {

class ServerAccess;
class WorldSimulation;

struct ServerOptions {
    uint16_t port = DEFAULT_PORT;
    int32_t maxPlayers = DEFAULT_MAX_PLAYERS;
    std::string name = "Kwaderholm";
    std::string password;  // empty: anyone may join
    // The ports tried in turn, from port on, when it is taken (a game hosting
    // beside another server on the same machine).
    int32_t portsToTry = 1;
    // Connections one address may hold at once, and open in a minute
    // before it is refused for ADDRESS_BAN_MS.
    int32_t connectionsPerAddress = 4;
    int32_t newConnectionsPerMinute = 10;
    // At most this much of the world's time is stepped at once: a stalled
    // server does not race to catch up.
    uint32_t catchUpMs = 1000;
    // Where ops.txt, bans.txt and allow.txt are kept; empty: in memory only.
    std::string listsDirectory;
};

// Limits on what one player may send in any one second (a sliding window):
// edits applied, and messages.
constexpr int32_t EDITS_PER_SECOND = 20;
constexpr int32_t MESSAGES_PER_SECOND = 200;
// A connection greets within this or is dropped.
constexpr uint32_t GREETING_MS = 3000;
// An address that opened too many connections in a minute is refused this long.
constexpr uint32_t ADDRESS_BAN_MS = 5 * 60 * 1000;
// Whole grids one address may ask for in a minute.
constexpr int32_t WHOLE_WORLDS_PER_MINUTE = 3;
// A refusal of an address is logged once in this long.
constexpr uint32_t REFUSAL_LOG_MS = 60 * 1000;
// The simulation's step, as the game's frames; the poses and the herd go
// out less often.
constexpr uint32_t SERVER_STEP_MS = 12;
// The server program's tick: the world stepped and its changes sent.
constexpr uint32_t SERVER_TICK_MS = 50;
// Players send their pose 20 times a second; the others' poses go out at
// most 10 times a second, far ones less often (PoseSchedule), each player
// hearing in every other slot of this length; each player's view moves
// them smoothly in between.
constexpr uint32_t POSE_SLOT_MS = 50;
// The cells and bursts of the players' actions go out this often at most
// between ticks.
constexpr uint32_t CHANGES_EVERY_MS = 25;
constexpr uint32_t HERD_EVERY_MS = 500;
// The whole herd goes out at least this often; the moves in between.
constexpr uint32_t WHOLE_HERD_EVERY_MS = 5000;
// A player whose moves are refused is put back at most this often.
constexpr uint32_t PLACED_EVERY_MS = 500;
// The host's id among the players.
constexpr uint8_t HOST_PLAYER_ID = 0;
// A player says at most this many chat lines in any CHAT_WINDOW_MS.
constexpr size_t CHAT_LINES_PER_WINDOW = 8;
constexpr uint32_t CHAT_WINDOW_MS = 10000;
// Who is on, with the round trips, goes out this often.
constexpr uint32_t ROSTER_EVERY_MS = 1000;
// What the server tells a sender whose line it did not pass on.
constexpr const char* CHAT_SLOW_DOWN = "Slow down";
constexpr const char* CHAT_TOO_LONG = "Line too long";
constexpr const char* CHAT_NOT_PRINTABLE = "Only printable characters";
constexpr const char* CHAT_NOT_ALLOWED = "Not allowed";
// Wrong passwords one address may try in a minute before each further try
// waits: one second, doubled with every wrong one, at most WRONG_PASSWORD_WAIT_MAX_MS.
constexpr size_t WRONG_PASSWORDS_FREE = 3;
constexpr uint32_t WRONG_PASSWORD_WAIT_MAX_MS = 30000;
// The journal's name for the server's own changes: no player may take it.
constexpr const char* SERVER_ACTOR_NAME = "server";

// One line of chat as the host hears it.
struct HeardLine {
    ChatKind kind = ChatKind::Player;
    std::string from;
    std::string text;
};

// One player on the server as the list shows it.
struct RosterRow {
    uint8_t id = 0;
    std::string name;
    uint32_t roundTripMs = 0;
    std::string address;       // with the port; empty for the host
    uint32_t connectedAt = 0;  // the server's time when it connected
};

class GameServer : private IWorldEvents, private Observer<BlockPos> {
public:
    using LogLine = std::function<void(const std::string&)>;

    // The world to host is made by makeWorld, which is handed the events
    // the world must report to.
    GameServer(const ServerOptions& options,
               const std::function<std::unique_ptr<WorldSimulation>(IWorldEvents*)>& makeWorld, uint32_t now,
               LogLine log);
    // The same over a transport of the caller's (a test's, the fuzzer's).
    GameServer(const ServerOptions& options,
               const std::function<std::unique_ptr<WorldSimulation>(IWorldEvents*)>& makeWorld, uint32_t now,
               LogLine log, std::unique_ptr<IServerTransport> transport);
    ~GameServer() override;
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the port on every address; false (and a log line) when it cannot.
    bool listen();
    // Handles what arrived (waiting up to waitMs for it), steps the world up
    // to now and sends what changed: receive, then update.
    void service(uint32_t now, uint32_t waitMs);
    // What arrived: greetings, actions (applied at once, and what they
    // changed sent soon), poses, goodbyes.
    void receive(uint32_t now, uint32_t waitMs);
    // One tick: the world stepped up to now, and what changed sent out.
    void update(uint32_t now);
    // Tells every player the server closes, lets the messages go out, and
    // saves the world. The server serves no more afterwards. False when the
    // world should have been written and was not (its line is logged).
    bool shutdown(uint32_t now);

    // A player who plays on the server's own machine (the game hosting a
    // world): the others see it as player 0. Its effects go to `viewer`;
    // the hand's swing and dip only while it acts itself.
    void setHost(const std::string& name, IWorldEvents* viewer);
    // riding: the host sits in the cart (and drives it in this world).
    void placeHost(const Vec3& eye, float yaw, float pitch, bool riding = false);
    // The host's actions, under the same reach and rate as a remote
    // player's; true when the world took it. item is what the host holds.
    bool hostEdit(PlayerBody& body, const EditMessage& m, uint8_t& item, uint32_t now);
    // The host's chat line, under a remote player's rules.
    void hostSay(const std::string& text, uint32_t now);
    // What the host heard since the last take, in order.
    std::vector<HeardLine> takeHostLines();
    // Who is on (the host first), in id order.
    std::vector<RosterRow> roster() const;
    const ServerOptions& settings() const { return options; }
    // Ends a player's play: "* Bob was kicked" to everyone, and the
    // player's game shows "Kicked: WHY" (or "Kicked"); false when no such
    // player is on.
    bool kick(const std::string& name, const std::string& why = "");
    // Bans the name, on or not; a player on with it leaves, its game
    // showing "Banned". False when the name was banned already.
    bool ban(const std::string& name, const std::string& why = "");
    // Bans the address; every player from it leaves. False when it was banned already.
    bool banAddress(const std::string& host);
    // A player on the allow list's wrong side leaves when it is switched on.
    void enforceAllowList();
    // The operators, the bans and the allow list.
    ServerAccess& access() { return *lists; }
    // A line of the server's own, to everyone ("* TEXT").
    void announce(const std::string& text);
    // Saves the world now, with a line in the log; false when it could not be written.
    bool saveNow(uint32_t now);
    // A command asked the server to stop; the program ends it.
    void askToStop() { stopWanted = true; }
    bool stopAsked() const { return stopWanted; }
    // A line for the log, its event word first.
    void logLine(const std::string& what);
    // The players as the host sees them.
    std::vector<OtherPlayer> others() const;
    // Whether the last service tried an autosave.
    bool autosaveTried() const { return autosaved; }

    WorldSimulation& world() { return *simulation; }
    int32_t playerCount() const;
    // What a discovery query is answered with now (no nonce).
    DiscoveryAnswer discoveryAnswer() const;
    uint16_t boundPort() const { return boundPortNumber; }
    // Who rides the cart: a player's id, the host's, or none.
    std::optional<uint8_t> cartRider() const { return rider; }
    // The herd as the players show it after the last herd message (its
    // records, as the animal files hold them).
    const std::vector<unsigned char>& lastHerdRecords() const { return herdRecords; }

private:
    struct Player {
        PeerId peer = 0;
        uint8_t id = 0;
        std::string name;
        std::string host;     // the address without the port
        std::string address;  // with it
        uint32_t connectedAt = 0;
        bool joined = false;
        bool refused = false;  // told why it may not play, and leaving
        PlayerBody body;
        uint16_t yaw = 0, pitch = 0;
        uint32_t lastMoveAt = 0;
        uint32_t lastPlacedAt = 0;  // when the player was last put back
        bool hadFullWorld = false;
        // When the messages and the edits of the last second came.
        std::deque<uint32_t> messages;
        std::deque<uint32_t> edits;
        // When the chat lines of the last CHAT_WINDOW_MS came.
        std::deque<uint32_t> said;
    };
    using Handler = void (GameServer::*)(Player&, const unsigned char*, size_t, uint32_t);
    struct HandlerEntry {
        MessageType type;
        Handler handle;
    };
    // One handler for each message a player sends.
    static const HandlerEntry HANDLERS[];
    // What one address did lately.
    struct AddressRecord {
        int32_t open = 0;
        std::deque<uint32_t> opened;       // connections in the last minute
        std::deque<uint32_t> wholeWorlds;  // whole grids sent in the last minute
        uint32_t bannedUntil = 0;
        bool banned = false;
        std::deque<uint32_t> wrongPasswords;  // in the last minute
        uint32_t passwordAgainAt = 0;         // no password is tried before
    };

    void receive(Player& p, const unsigned char* bytes, size_t length, uint32_t now);
    // The cells in which the world differs from what its generator makes.
    void noteCellsSinceGenerated();
    void connect(const TransportEvent& e, uint32_t now);
    // sayLeft: everyone hears "Bob left".
    void removePlayer(PeerId peer, bool sayLeft = true);
    void dropSilent(uint32_t now);
    // Whether a line about this address and this matter was not logged
    // within REFUSAL_LOG_MS; remembers that it is now.
    bool firstTimeIn(const std::string& host, const std::string& what, uint32_t now);
    void onHello(Player& p, const unsigned char* bytes, size_t length, uint32_t now);
    void onEdit(Player& p, const unsigned char* bytes, size_t length, uint32_t now);
    void onMove(Player& p, const unsigned char* bytes, size_t length, uint32_t now);
    void onNeedFullWorld(Player& p, const unsigned char* bytes, size_t length, uint32_t now);
    void onSay(Player& p, const unsigned char* bytes, size_t length, uint32_t now);
    // The click rules, the reach from where body stands and the edit rate;
    // true when the world took it.
    bool edit(Player& p, PlayerBody& body, const EditMessage& m, uint8_t& item, uint32_t now);
    void move(Player& p, const MoveMessage& m, uint32_t now);
    // A line from p: passed on to everyone, or refused with a word to p alone.
    void say(Player& p, const std::string& text, uint32_t now);
    // A line that starts with '/': an operator's command, answered to p alone.
    void command(Player& p, const std::string& text, uint32_t now);
    // Whether the password of p's greeting may be tried now; wrong ones from
    // one address make the next tries wait.
    bool passwordTried(Player& p, const std::string& password, uint32_t now);
    // Ends the play of a player on with the reason (kicked, banned, not allowed).
    void endPlay(Player& p, RefuseReason reason, const std::string& why);
    void chatTo(Player& p, const ChatMessage& m);
    void chatToAll(const ChatMessage& m);
    bool isHost(const Player& p) const { return &p == &host; }
    void sendRoster();
    // The cart in a player's move: boarding it, driving it, leaving it.
    void ride(Player& p, const MoveMessage& m, uint32_t now);
    void setRider(std::optional<uint8_t> id);
    CartMessage cartState() const;
    void sendPlaced(Player& p);
    void refuse(Player& p, RefuseReason reason);
    void drop(Player& p, const std::string& why);
    // The world as its generator and seed and the changes since, when it has
    // them and the player has not asked for the whole grid.
    void sendWorld(Player& p, bool whole = false);
    void sendTruth(Player& p, const std::vector<BlockPos>& cells);
    // On the channel the message's rule names.
    void broadcast(const std::vector<unsigned char>& bytes, const Player* except = nullptr);
    void sendTo(Player& p, const std::vector<unsigned char>& bytes);
    void step(uint32_t now);
    void sendChanges(uint32_t now);
    // The other players' poses due to each player.
    void sendPoses(uint32_t now);
    // The changed cells and the bursts, in the order they happened.
    void sendWorldChanges(uint32_t now);
    CellState cellState(const BlockPos& pos) const;
    Player* playerOf(PeerId peer);
    // The player as the log names it: its name (escaped) and its address.
    static std::string who(const Player& p);
    uint8_t freeId() const;

    // IWorldEvents: what the world reports besides its state.
    void burst(const BurstCloud& cloud) override;
    void sound(SoundId id) override;
    void swing() override;
    void put() override;
    // A cell or its entities changed.
    void notify(const BlockPos& pos) override;

    ServerOptions options;
    LogLine log;
    std::unique_ptr<ServerAccess> lists;
    bool stopWanted = false;
    std::unique_ptr<WorldSimulation> simulation;
    std::unique_ptr<IServerTransport> transport;
    bool listening = false;
    uint16_t boundPortNumber = 0;
    std::map<PeerId, std::unique_ptr<Player>> players;
    std::map<std::string, AddressRecord> addresses;
    // When a line about an address and a matter was last logged.
    std::map<std::pair<std::string, std::string>, uint32_t> saidAt;
    // Changed cells since the last send, in the order they changed.
    std::vector<BlockPos> changed;
    std::set<uint64_t> changedKeys;
    std::vector<BurstMessage> bursts;
    uint32_t lastStep;
    PoseSchedule poseSchedule;
    uint32_t lastHerd = 0;
    uint32_t lastWholeHerd = 0;
    // The herd as the players show it: the last whole one, moved since.
    std::vector<Animal> sentHerd;
    bool herdNewcomer = false;
    uint32_t lastChangesSent = 0;
    uint32_t lastRoster = 0;
    float sentDaylight = -1.0f;
    // The packed world, kept while nothing changes: joining players share it.
    std::vector<unsigned char> packedWorld;
    std::vector<unsigned char> packedWholeWorld;
    bool packedWholeCurrent = false;
    // The cells changed since the world was made, each once, in grid order's index.
    std::vector<bool> touched;
    std::vector<uint32_t> touchedCells;
    std::vector<unsigned char> herdRecords;
    bool packedCurrent = false;
    bool closed = false;
    bool autosaved = false;
    // The host, when the game hosts.
    std::string hostName;
    IWorldEvents* viewer = nullptr;
    PlayerPose hostPose;
    bool hostActs = false;
    // The host under the rules of a player (its body where it last stood).
    Player host;
    std::vector<HeardLine> hostHeard;
    // The cart: who rides it (one player at most), when its rider last moved
    // it, and what was last said of it.
    std::optional<uint8_t> rider;
    uint32_t cartMovedAt = 0;
    std::vector<unsigned char> sentCart;
};

}  // namespace kw
