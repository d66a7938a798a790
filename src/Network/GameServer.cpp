/*
 * Holds the authoritative copy of a shared block world and keeps the players on the network, and a
 * host playing in the same process if there is one, in step with it. receive turns transport
 * events into checked messages and hands them to handlers; what these and the simulation's ticks
 * change comes back through notify and burst, which queue it until sendWorldChanges broadcasts it.
 * update runs the time limits, the ticks and the sending. A peer has an entry in players from its
 * connection on, but takes part only once onHello sets joined. shutdown says goodbye and saves,
 * after which receive and update do nothing.
 */
#include "Network/GameServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Core/ViewDistance.h"
#include "Network/LogText.h"
#include "Network/ServerAccess.h"
#include "Network/ServerCommands.h"
#include "Network/WorldTransfer.h"
#include "World/AnimalFiles.h"
#include "World/AnimalHerd.h"
#include "World/BodyPath.h"
#include "World/Items.h"
#include "World/RailManager.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"

namespace kw {

namespace {

// A player reaches as far as picking does at the farthest view, and a cell more.
const float REACH = static_cast<float>(VIEW_DISTANCE_ROWS[VIEW_DISTANCE_COUNT - 1].pickRadius) + 1.0f;
// Faster than this no player moves, falling included; a move may also be
// late by a little, hence the slack.
constexpr float MAX_CELLS_PER_SECOND = 40.0f;
// A player silent for longer is allowed no farther than after this long.
constexpr uint32_t MAX_MOVE_SILENCE_MS = 1000;
// A cart driven on long rails at a slow frame rate goes faster: its rider
// moves within this.
constexpr float MAX_CART_CELLS_PER_SECOND = 120.0f;
// Added to the distance a player or a cart may cover since its last accepted move, so two moves
// handled in the same millisecond still have this much room.
constexpr float MOVE_SLACK_CELLS = 2.0f;
// A player boards the cart from no farther than this (its eye from the
// cart's corner; a rider's eye sits about 1.7 from it).
constexpr float BOARD_REACH = 3.0f;
// Cells per message: each takes 8 bytes and 2 per entity.
constexpr size_t CELLS_PER_MESSAGE = 2500;

// Gives changedKeys one number per cell. The fields do not overlap while y and z are below 2^20
// and x is below 2^24, so such cells have distinct keys: (1, 2, 3) becomes (1 << 40) ^ (2 << 20) ^
// 3.
uint64_t keyOf(const BlockPos& p) {
    return (uint64_t(uint32_t(p.x)) << 40) ^ (uint64_t(uint32_t(p.y)) << 20) ^ uint64_t(uint32_t(p.z));
}

// Case does not tell players apart.
std::string foldedName(const std::string& name) {
    // Only the letters A to Z are folded, without regard to locale: "Bob" and "BOB" both become
    // "bob", while other bytes stay as they are. Both sides of a comparison must go through here.
    std::string s = name;
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Forgets the times older than a minute.
void keepLastMinute(std::deque<uint32_t>& times, uint32_t now) {
    while (!times.empty() && now - times.front() >= 60000) times.pop_front();
}

}  // namespace

// Delegates to the constructor below with the ENet transport; the other one lets the caller bring
// its own.
GameServer::GameServer(const ServerOptions& options_,
                       const std::function<std::unique_ptr<WorldSimulation>(IWorldEvents*)>& makeWorld, uint32_t now,
                       LogLine log_)
    : GameServer(options_, makeWorld, now, std::move(log_), makeEnetServerTransport()) {}

// Takes over the transport and builds the world, but opens no port: that waits for listen.
// Starting lastStep at now keeps the first step from counting the time before the server existed
// as time to catch up.
GameServer::GameServer(const ServerOptions& options_,
                       const std::function<std::unique_ptr<WorldSimulation>(IWorldEvents*)>& makeWorld, uint32_t now,
                       LogLine log_, std::unique_ptr<IServerTransport> transport_)
    : options(options_),
      log(std::move(log_)),
      lists(std::make_unique<ServerAccess>(options.listsDirectory, [this](const std::string& l) { logLine(l); })),
      transport(std::move(transport_)),
      lastStep(now) {
    // The access lists are read here and not in the initialisers because loading may report
    // through logLine, which needs log to be set.
    lists->load();
    // The world gets this object as its event sink while simulation is still empty, so sound,
    // swing, put and burst must not reach for the simulation.
    simulation = makeWorld(static_cast<IWorldEvents*>(this));
    simulation->getTerrain().addObserver(static_cast<Observer<BlockPos>*>(this));
    // A failed save says so once, with the log's time.
    simulation->getKeeper().setReport([this](const std::string& line) { logLine("save " + line); });
    // Runs after the observer is in place. From here on notify adds to the same touched set, so
    // the two together cover the block differences of the loaded world and the changes made while
    // it runs.
    noteCellsSinceGenerated();
}

// Defined here, where the includes make the types held by unique_ptr complete, as deleting them
// requires. It does not call shutdown: an owner that wants the closing messages and the last save
// must do that first.
GameServer::~GameServer() = default;

// Generates the world a second time from its origin and compares it cell by cell with the loaded
// one. This costs a whole generation and a pass over TERRAIN_CELLS, so it is done once, at
// construction.
void GameServer::noteCellsSinceGenerated() {
    // A world loaded with its origin differs from what its generator makes
    // in the cells its players changed: those go with the seed to a joiner.
    const std::optional<WorldOrigin>& origin = simulation->getOrigin();
    // A world without an origin cannot be rebuilt from a seed; sendWorld then sends it whole and
    // has no use for the list.
    if (!origin) return;
    const auto made = std::make_unique<Terrain>(origin->source, origin->seed);
    const uint8_t* a = made->rawBlocks();
    const uint8_t* b = simulation->getTerrain().rawBlocks();
    for (size_t i = 0; i < TERRAIN_CELLS; ++i) {
        if (a[i] == b[i]) continue;
        // touched is a flag per cell that keeps touchedCells free of duplicates. It is allocated
        // at the first difference, so an empty vector means that nothing was touched yet.
        if (touched.empty()) touched.assign(TERRAIN_CELLS, false);
        touched[i] = true;
        touchedCells.push_back(static_cast<uint32_t>(i));
    }
}

// Tries consecutive ports until one opens: with portsToTry at 3 it asks for port, port + 1 and
// port + 2, and with 0 or less it still tries one. Each failure is logged, and false means that
// none opened. For 8 players the transport gets room for 8 * 2 + 64 = 80 peers.
bool GameServer::listen() {
    // Room for more than may play, so that the full server can say so and
    // handshakes that never finish leave room for players; ENet's ids end at 4095.
    const size_t peers = std::min<size_t>(static_cast<size_t>(options.maxPlayers) * 2 + 64, 4095);
    for (int32_t i = 0; i < std::max(options.portsToTry, 1) && !listening; ++i) {
        const auto port = static_cast<uint16_t>(options.port + i);
        listening = transport->listen(port, peers);
        if (!listening) logLine("start cannot listen on port " + std::to_string(port));
    }
    if (!listening) return false;
    boundPortNumber = transport->port();
    return true;
}

void GameServer::logLine(const std::string& what) {
    if (log) log(what);
}

// Counts joined players alone: peers still before their greeting, refused ones and the host are
// left out. onHello holds this number against maxPlayers, so the host takes none of those places.
int32_t GameServer::playerCount() const {
    int32_t n = 0;
    for (const auto& entry : players) n += entry.second->joined ? 1 : 0;
    return n;
}

DiscoveryAnswer GameServer::discoveryAnswer() const {
    DiscoveryAnswer a;
    a.version = PROTOCOL_VERSION;
    // The host plays too.
    a.players = static_cast<uint8_t>(std::min(playerCount() + (hostName.empty() ? 0 : 1), 255));
    // The answer carries this in one byte, so a larger limit is shown as 255 instead of wrapping
    // round to a small number.
    a.maxPlayers = static_cast<uint8_t>(std::clamp(options.maxPlayers, 0, 255));
    a.needsPassword = !options.password.empty();
    a.name = options.name;
    return a;
}

// The name comes from the peer and is put through printable before it reaches the log. Before a
// greeting was decoded there is no name, and "?" stands in its place.
std::string GameServer::who(const Player& p) {
    return (p.name.empty() ? std::string("?") : printable(p.name)) + " (" + p.address + ")";
}

// Limits repeated log lines to one per REFUSAL_LOG_MS for each pair of host and subject. The time
// kept is that of the last line written, not of the last call, so a steady stream of refusals
// still yields a line now and then. The unsigned difference survives a wrap of the millisecond
// clock: from 4294967290 to 4 it gives 10.
bool GameServer::firstTimeIn(const std::string& host_, const std::string& what, uint32_t now) {
    auto [it, fresh] = saidAt.try_emplace({host_, what}, now);
    if (fresh) return true;
    if (now - it->second < REFUSAL_LOG_MS) return false;
    it->second = now;
    return true;
}

// Null for a peer that was turned away or already removed; callers must expect that, since events
// for it may still be waiting.
GameServer::Player* GameServer::playerOf(PeerId peer) {
    auto it = players.find(peer);
    return it == players.end() ? nullptr : it->second.get();
}

// Finds the lowest id no joined player holds, so ids are used again after a player leaves. Zero is
// not handed out by the loop because the host's pose and name go out under it; it is returned only
// when the ids up to MAX_PLAYERS_LIMIT are all in use.
uint8_t GameServer::freeId() const {
    for (int id = 1; id <= MAX_PLAYERS_LIMIT; ++id) {
        bool used = false;
        for (const auto& entry : players) used = used || (entry.second->joined && entry.second->id == id);
        if (!used) return static_cast<uint8_t>(id);
    }
    return 0;
}

// One turn of the server: the messages come first, so that the step and the sending that follow
// already include what the players did.
void GameServer::service(uint32_t now, uint32_t waitMs) {
    receive(now, waitMs);
    update(now);
}

void GameServer::receive(uint32_t now, uint32_t waitMs) {
    if (closed) return;
    // Without a port (a game that could not host) the world still runs.
    if (listening) transport->advertise(discoveryAnswer(), now);
    TransportEvent event;
    // A peer turned away in connect or dropped by a handler has no entry any more, so events still
    // queued for it find no player and are passed over.
    while (listening && transport->next(event, waitMs)) {
        switch (event.kind) {
            case TransportEvent::Kind::Connect: connect(event, now); break;
            case TransportEvent::Kind::Receive:
                if (Player* p = playerOf(event.peer)) receive(*p, event.bytes.data(), event.bytes.size(), now);
                break;
            case TransportEvent::Kind::Disconnect:
                if (Player* p = playerOf(event.peer)) {
                    // Only a joined player's leaving is logged here; one that was refused has had
                    // its own line already.
                    if (p->joined) logLine("leave " + who(*p) + ": disconnected");
                    removePlayer(event.peer);
                }
                break;
        }
    }
    // What the players did goes out soon, not only at the next tick.
    if ((!changed.empty() || !bursts.empty()) && now - lastChangesSent >= CHANGES_EVERY_MS) sendWorldChanges(now);
    if (listening) transport->flush();
}

// Decides by address whether a new connection may stay. First comes a running ban, then the rate
// over the last minute, then the number of connections open at once. Only a connection that passes
// all three gets an entry in players and counts in open; removePlayer takes that count back.
void GameServer::connect(const TransportEvent& e, uint32_t now) {
    AddressRecord& a = addresses[e.host];
    keepLastMinute(a.opened, now);
    if (a.banned && now - a.bannedUntil < ADDRESS_BAN_MS) {
        if (firstTimeIn(e.host, "banned", now))
            logLine("refuse connections from " + e.host + " for a while: too many new connections");
        transport->disconnectNow(e.peer);
        return;
    }
    // Reached when there is no ban or it has run out. The rate is then measured afresh, so an
    // address that still has too many openings within the minute is banned again at once.
    a.banned = false;
    if (static_cast<int32_t>(a.opened.size()) >= options.newConnectionsPerMinute) {
        // bannedUntil holds when the refusal began.
        a.banned = true;
        a.bannedUntil = now;
        if (firstTimeIn(e.host, "banned", now))
            logLine("refuse connections from " + e.host + " for a while: too many new connections");
        transport->disconnectNow(e.peer);
        return;
    }
    // Noted before the check on open connections, so an attempt refused for having too many open
    // still counts towards the rate.
    a.opened.push_back(now);
    if (a.open >= options.connectionsPerAddress) {
        if (firstTimeIn(e.host, "open", now))
            logLine("refuse connections from " + e.host + ": " + std::to_string(a.open) + " open already");
        transport->disconnectNow(e.peer);
        return;
    }
    ++a.open;
    auto p = std::make_unique<Player>();
    p->peer = e.peer;
    p->host = e.host;
    p->address = e.address;
    p->connectedAt = now;
    players[e.peer] = std::move(p);
}

// Takes a peer out of all the server's records; the caller deals with the transport. The erase
// destroys the Player, so a reference to it is dead afterwards, and the name is copied beforehand
// for the announcement. With sayLeft false the caller announces the leaving in its own words.
void GameServer::removePlayer(PeerId peer, bool sayLeft) {
    auto it = players.find(peer);
    if (it == players.end()) return;
    Player& p = *it->second;
    const bool wasOn = p.joined;
    const std::string name = p.name;
    if (wasOn) {
        // Sent while the entry still exists, hence the exception for the player itself. The later
        // announcement needs none, as the entry is gone by then.
        broadcast(encodePlayerLeft(p.id), &p);
        // A rider who vanished would otherwise hold the cart, and ride would turn the others away.
        if (rider == p.id) setRider(std::nullopt);
    }
    auto a = addresses.find(p.host);
    if (a != addresses.end()) --a->second.open;
    // freeId may give the same id to the next player, who must not inherit this one's pose
    // schedule.
    if (wasOn) poseSchedule.forget(p.id);
    players.erase(it);
    if (wasOn && sayLeft) announce(name + " left");
}

// Drops peers that connected but did not join within GREETING_MS, then clears out old address
// records and log times, so that these tables do not grow with each address ever seen.
void GameServer::dropSilent(uint32_t now) {
    // The peers are collected first because removePlayer erases from players, which would
    // invalidate the iterator of a loop over it.
    std::vector<PeerId> late;
    for (const auto& entry : players) {
        const Player& p = *entry.second;
        if (!p.joined && now - p.connectedAt >= GREETING_MS) late.push_back(entry.first);
    }
    for (PeerId peer : late) {
        Player& p = *players[peer];
        if (firstTimeIn(p.host, "silent", now))
            logLine("leave " + who(p) + " dropped: no greeting within " + std::to_string(GREETING_MS / 1000) + " s");
        transport->disconnectNow(peer);
        removePlayer(peer);
    }
    // Addresses that hold nothing and are refused no more are forgotten.
    for (auto it = addresses.begin(); it != addresses.end();) {
        AddressRecord& a = it->second;
        keepLastMinute(a.opened, now);
        keepLastMinute(a.wholeWorlds, now);
        keepLastMinute(a.wrongPasswords, now);
        // A record still counting something must stay, or reconnecting would reset the limits. A
        // pending password wait is covered too: it lasts 32 seconds at most, while the wrong try
        // that caused it is kept for a minute.
        const bool idle = a.open == 0 && a.opened.empty() && a.wholeWorlds.empty() && a.wrongPasswords.empty() &&
                          !(a.banned && now - a.bannedUntil < ADDRESS_BAN_MS);
        it = idle ? addresses.erase(it) : std::next(it);
    }
    for (auto it = saidAt.begin(); it != saidAt.end();)
        it = now - it->second >= REFUSAL_LOG_MS ? saidAt.erase(it) : std::next(it);
}

// The sending follows the step, so what a tick changed leaves in the same call.
void GameServer::update(uint32_t now) {
    if (closed) return;
    dropSilent(now);
    step(now);
    sendChanges(now);
    if (listening) transport->flush();
}

// Maps each message a player may send to its handler. The checks in receive have passed by the
// time a handler runs; a new message type for the server needs a row here as well as its rule, or
// it is ignored.
const GameServer::HandlerEntry GameServer::HANDLERS[] = {
    {MessageType::Hello, &GameServer::onHello}, {MessageType::Edit, &GameServer::onEdit},
    {MessageType::Move, &GameServer::onMove},   {MessageType::NeedFullWorld, &GameServer::onNeedFullWorld},
    {MessageType::Say, &GameServer::onSay},
};

// The gate for each message from a player: rate, length, direction, greeting order and form are
// checked before a handler sees the bytes. A breach ends in drop, which destroys p, so each of
// those calls must return at once.
void GameServer::receive(Player& p, const unsigned char* bytes, size_t length, uint32_t now) {
    while (!p.messages.empty() && now - p.messages.front() >= 1000) p.messages.pop_front();
    // A refused peer stays in players until its connection ends, so that the refusal can still
    // reach it; whatever it sends meanwhile is ignored.
    if (p.refused) return;
    if (static_cast<int32_t>(p.messages.size()) >= MESSAGES_PER_SECOND) return drop(p, "too many messages");
    // Counted before the other checks, and kept for one second: the window slides with each
    // message and does not restart on full seconds.
    p.messages.push_back(now);
    if (length > MAX_MESSAGE_BYTES) return drop(p, "message too long");
    if (!bytes || length == 0) return drop(p, "empty message");
    const MessageRule* rule = messageRule(bytes[0]);
    if (!rule || rule->direction != Direction::ToServer)
        return drop(p, p.joined ? "unexpected message " + std::to_string(static_cast<int>(bytes[0])) : "no greeting");
    // Before its greeting a player may say nothing else, and after it not that again.
    if (p.joined == (rule->type == MessageType::Hello))
        return drop(p, p.joined ? "unexpected message " + std::to_string(static_cast<int>(bytes[0])) : "no greeting");
    if (!checkedRule(bytes, length, Direction::ToServer)) return drop(p, std::string("malformed ") + rule->name);
    for (const HandlerEntry& h : HANDLERS)
        if (h.type == rule->type) return (this->*h.handle)(p, bytes, length, now);
}

// A dig or put that edit turns down is answered with the true state of the cell aimed at and of
// the one across the face, the two cells such an action concerns. Hitting an animal changes no
// cell and gets no such answer.
void GameServer::onEdit(Player& p, const unsigned char* bytes, size_t length, uint32_t now) {
    const std::optional<EditMessage> m = decodeEdit(bytes, length);
    if (!m) return drop(p, "malformed edit");
    // edit may write the item back through its reference, so it works on a copy; for a player over
    // the network that result is not used.
    uint8_t item = m->item;
    if (!edit(p, p.body, *m, item, now) && m->kind != EditKind::HitAnimal)
        sendTruth(p, {BlockPos{m->x, m->y, m->z}, neighbourAcross(BlockPos{m->x, m->y, m->z}, m->face)});
}

void GameServer::onMove(Player& p, const unsigned char* bytes, size_t length, uint32_t now) {
    const std::optional<MoveMessage> m = decodeMove(bytes, length);
    if (!m) return drop(p, "malformed move");
    move(p, *m, now);
}

// Sends the world in full instead of as seed and changes. Once per connection is allowed, and a
// limited number per minute for each address, since reconnecting gives a fresh hadFullWorld but
// the same address record.
void GameServer::onNeedFullWorld(Player& p, const unsigned char*, size_t, uint32_t now) {
    if (p.hadFullWorld) return drop(p, "asked for the world again");
    AddressRecord& a = addresses[p.host];
    keepLastMinute(a.wholeWorlds, now);
    if (static_cast<int32_t>(a.wholeWorlds.size()) >= WHOLE_WORLDS_PER_MINUTE)
        return drop(p, "asked for the whole world too often");
    a.wholeWorlds.push_back(now);
    p.hadFullWorld = true;
    sendWorld(p, true);
}

void GameServer::onSay(Player& p, const unsigned char* bytes, size_t length, uint32_t now) {
    const std::optional<std::string> text = decodeSay(bytes, length);
    if (!text) return drop(p, "malformed chat line");
    say(p, *text, now);
}

// The path for chat from both the network and the host: length and characters are checked, then
// the rate, and only then does a leading slash make it a command. Commands therefore count towards
// the chat limit, while lines refused for their length or characters do not.
void GameServer::say(Player& p, const std::string& text, uint32_t now) {
    // A copy, not a reference, because it names the host from hostName and a player from its own
    // entry.
    const std::string name = isHost(p) ? hostName : p.name;
    // Refused lines are told to the sender alone and go no farther.
    const auto refuseLine = [&](const char* why) {
        logLine("chat refused " + (isHost(p) ? printable(name) + " (host)" : who(p)) + ": " + why);
        chatTo(p, ChatMessage{ChatKind::Server, "", why});
    };
    if (text.size() > MAX_CHAT_CHARS) return refuseLine(CHAT_TOO_LONG);
    if (!isChatText(text)) return refuseLine(CHAT_NOT_PRINTABLE);
    while (!p.said.empty() && now - p.said.front() >= CHAT_WINDOW_MS) p.said.pop_front();
    if (p.said.size() >= CHAT_LINES_PER_WINDOW) return refuseLine(CHAT_SLOW_DOWN);
    p.said.push_back(now);
    if (text[0] == '/') return command(p, text, now);
    logLine("chat <" + printable(name) + "> " + printable(text, MAX_CHAT_CHARS));
    chatToAll(ChatMessage{ChatKind::Player, name, text});
}

void GameServer::announce(const std::string& text) {
    logLine("chat * " + printable(text, MAX_CHAT_CHARS));
    chatToAll(ChatMessage{ChatKind::Server, "", text});
}

// The host has no connection; its lines wait in hostHeard until takeHostLines fetches them.
void GameServer::chatTo(Player& p, const ChatMessage& m) {
    if (isHost(p)) {
        hostHeard.push_back(HeardLine{m.kind, m.from, m.text});
        return;
    }
    sendTo(p, encodeChat(m));
}

void GameServer::chatToAll(const ChatMessage& m) {
    // An empty hostName means throughout that nobody plays on this side; queuing lines then would
    // fill a list that nobody empties.
    if (!hostName.empty()) hostHeard.push_back(HeardLine{m.kind, m.from, m.text});
    broadcast(encodeChat(m));
}

void GameServer::hostSay(const std::string& text, uint32_t now) {
    if (!hostName.empty()) say(host, text, now);
}

// Swapping hands over the waiting lines and leaves the queue empty, so each line is delivered
// once.
std::vector<HeardLine> GameServer::takeHostLines() {
    std::vector<HeardLine> out;
    out.swap(hostHeard);
    return out;
}

std::vector<RosterRow> GameServer::roster() const {
    std::vector<RosterRow> rows;
    if (!hostName.empty()) rows.push_back(RosterRow{HOST_PLAYER_ID, hostName, 0, "", 0});
    for (const auto& entry : players) {
        const Player& p = *entry.second;
        if (p.joined) rows.push_back(RosterRow{p.id, p.name, transport->roundTripMs(p.peer), p.address, p.connectedAt});
    }
    // players is keyed by peer, so its order says nothing about ids; sorting keeps the rows in a
    // steady order.
    std::sort(rows.begin(), rows.end(), [](const RosterRow& a, const RosterRow& b) { return a.id < b.id; });
    return rows;
}

void GameServer::sendRoster() {
    RosterMessage m;
    m.maxPlayers = static_cast<uint8_t>(std::min<int32_t>(options.maxPlayers, MAX_PLAYERS_LIMIT));
    // The round trip travels in 16 bits: 70000 ms is sent as 65535 and not as the 4464 that
    // cutting it off would leave.
    for (const RosterRow& r : roster())
        m.players.push_back(RosterEntry{r.id, static_cast<uint16_t>(std::min<uint32_t>(r.roundTripMs, 0xFFFF))});
    broadcast(encodeRoster(m));
}

// Ends a joined player's game with a reason. The texts are built first, because removePlayer
// destroys p; the closing message is sent before disconnectLater, which lets queued messages go
// out. The public line comes last, when the player no longer belongs to those it is sent to.
void GameServer::endPlay(Player& p, RefuseReason reason, const std::string& why) {
    const bool kicked = reason == RefuseReason::Kicked, banned = reason == RefuseReason::Banned;
    const std::string said = p.name + (kicked   ? " was kicked"
                                       : banned ? " was banned"
                                                : " left: not on the allow list");
    logLine(std::string(kicked   ? "kick "
                        : banned ? "ban "
                                 : "leave ") +
            who(p) + ": " + refuseText(reason) + (why.empty() ? "" : ", " + printable(why, MAX_CHAT_CHARS)));
    sendTo(p, encodeClosing(reason, kicked ? why : ""));
    transport->disconnectLater(p.peer);
    const PeerId peer = p.peer;
    removePlayer(peer, false);
    announce(said);
}

// Finds a joined player by name without regard to case. The loop must end right after endPlay,
// which erases the entry it stands on; one match is enough since onHello refuses a name already in
// use.
bool GameServer::kick(const std::string& name, const std::string& why) {
    const std::string folded = foldedName(name);
    for (const auto& entry : players) {
        Player& p = *entry.second;
        if (!p.joined || foldedName(p.name) != folded) continue;
        endPlay(p, RefuseReason::Kicked, why);
        return true;
    }
    return false;
}

// The name goes on the list whether or not its player is here now. False means the list did not
// take it, and then nobody is removed.
bool GameServer::ban(const std::string& name, const std::string& why) {
    if (!lists->addBan(name)) return false;
    logLine("ban " + printable(name) + (why.empty() ? "" : ": " + printable(why, MAX_CHAT_CHARS)));
    const std::string folded = foldedName(name);
    for (const auto& entry : players) {
        Player& p = *entry.second;
        if (!p.joined || foldedName(p.name) != folded) continue;
        endPlay(p, RefuseReason::Banned, why);
        break;
    }
    return true;
}

bool GameServer::banAddress(const std::string& address) {
    if (!lists->addBan(address)) return false;
    logLine("ban " + address);
    // Several peers may share an address, so they are collected before the removals. The pointers
    // stay good because each removal destroys only its own Player.
    std::vector<Player*> from;
    for (const auto& entry : players)
        if (entry.second->host == address) from.push_back(entry.second.get());
    for (Player* p : from) {
        if (p->joined) {
            endPlay(*p, RefuseReason::Banned, "");
        } else {
            // One that has not joined is unknown to the others, so it is cut off without a closing
            // message or an announcement.
            transport->disconnectNow(p->peer);
            removePlayer(p->peer);
        }
    }
    return true;
}

// To be called when the allow list has changed: onHello checks it only at joining, so players
// already in would otherwise stay.
void GameServer::enforceAllowList() {
    std::vector<Player*> out;
    for (const auto& entry : players)
        if (entry.second->joined && !lists->allows(entry.second->name)) out.push_back(entry.second.get());
    for (Player* p : out) endPlay(*p, RefuseReason::NotAllowed, "");
}

// An unchanged world counts as success, so false means only that saving did not work. The position
// is the middle of the map, the same one step uses when nobody is on.
bool GameServer::saveNow(uint32_t now) {
    const Vec3 position(TERRAIN_SIZE_X / 2.0f, 40.0f, TERRAIN_SIZE_Z / 2.0f);
    // A failure has said so through the keeper already.
    switch (simulation->save(position, now)) {
        case SaveOutcome::Saved: logLine("save world saved"); return true;
        case SaveOutcome::NothingChanged: logLine("save world unchanged, not saved"); return true;
        default: return false;
    }
}

// Runs a chat line beginning with a slash and answers the sender alone. The peer and the name are
// copied first because the command may remove the sender, after which p must not be touched.
void GameServer::command(Player& p, const std::string& text, uint32_t now) {
    const bool byHost = isHost(p);
    const PeerId peer = p.peer;
    const std::string name = byHost ? hostName : p.name;
    logLine("command " + (byHost ? printable(name) + " (host)" : who(p)) + ": " + printable(text, MAX_CHAT_CHARS));
    const CommandParse parsed = parseConsoleCommand(text);
    std::vector<std::string> answer;
    if (!parsed.command) {
        answer.push_back(parsed.error);
    } else if (!byHost && !everyoneMayUse(parsed.command->kind) && !lists->isOp(name)) {
        answer.push_back(CHAT_NOT_ALLOWED);
    } else {
        // The host and the operators see what the console sees.
        answer = runServerCommand(*this, *parsed.command, byHost || lists->isOp(name), now);
    }
    // The player may be gone now (an operator who banned itself).
    Player* to = byHost ? &host : playerOf(peer);
    if (!to) return;
    for (const std::string& line : chatLines(answer)) chatTo(*to, ChatMessage{ChatKind::Server, "", line});
}

// Tells whether the password lets this peer on. Wrong tries are counted by address, so a new
// connection does not shorten the wait. The signed difference tells whether the wait is still
// running even across a wrap of the clock.
bool GameServer::passwordTried(Player& p, const std::string& password, uint32_t now) {
    if (options.password.empty()) return true;
    AddressRecord& a = addresses[p.host];
    keepLastMinute(a.wrongPasswords, now);
    // Waiting is a refusal of its own: the password is not even compared.
    if (a.wrongPasswords.size() >= WRONG_PASSWORDS_FREE && static_cast<int32_t>(a.passwordAgainAt - now) > 0) {
        if (firstTimeIn(p.host, "passwords", now))
            logLine("refuse " + p.host + ": wrong passwords, the next tries wait");
        return false;
    }
    if (samePassword(password, options.password)) return true;
    a.wrongPasswords.push_back(now);
    if (a.wrongPasswords.size() >= WRONG_PASSWORDS_FREE) {
        // The wait doubles with each further wrong try inside the minute: with
        // WRONG_PASSWORDS_FREE tries on record it is 1000 << 0, or 1 second, with one more 2
        // seconds, then 4, 8, 16 and at most 32, unless WRONG_PASSWORD_WAIT_MAX_MS is lower.
        const size_t doublings = std::min<size_t>(a.wrongPasswords.size() - WRONG_PASSWORDS_FREE, 5);
        a.passwordAgainAt = now + std::min<uint32_t>(1000u << doublings, WRONG_PASSWORD_WAIT_MAX_MS);
    }
    return false;
}

// Admits a player or refuses it with the first reason that applies. The allow list, the free
// places and the names in use are looked at after the password, so someone without it learns
// nothing of them. Until joined is set nothing is broadcast to this peer.
void GameServer::onHello(Player& p, const unsigned char* bytes, size_t length, uint32_t now) {
    const std::optional<HelloMessage> m = decodeHello(bytes, length);
    if (!m) return drop(p, "malformed greeting");
    p.name = m->name;  // for the log, escaped there
    if (m->version != PROTOCOL_VERSION) return refuse(p, RefuseReason::VersionMismatch);
    if (!isValidPlayerName(m->name)) return refuse(p, RefuseReason::BadName);
    // The server's own changes go by its name in the journal and the history.
    if (foldedName(m->name) == SERVER_ACTOR_NAME) return refuse(p, RefuseReason::NameInUse);
    if (lists->isBannedAddress(p.host) || lists->isBanned(m->name)) return refuse(p, RefuseReason::Banned);
    if (!passwordTried(p, m->password, now)) return refuse(p, RefuseReason::WrongPassword);
    if (!lists->allows(m->name)) return refuse(p, RefuseReason::NotAllowed);
    if (playerCount() >= options.maxPlayers) return refuse(p, RefuseReason::ServerFull);
    const std::string folded = foldedName(m->name);
    if (!hostName.empty() && foldedName(hostName) == folded) return refuse(p, RefuseReason::NameInUse);
    for (const auto& entry : players) {
        if (entry.second->joined && foldedName(entry.second->name) == folded) return refuse(p, RefuseReason::NameInUse);
    }
    p.id = freeId();
    p.joined = true;
    p.lastMoveAt = now;
    // The starting height is looked up in the world as it is now, so a column that was built up or
    // dug out still puts the player above its ground.
    const Terrain& t = simulation->getTerrain();
    const int32_t ground = t.groundBelow(TERRAIN_SIZE_X / 2, TERRAIN_SIZE_Y, TERRAIN_SIZE_Z / 2);
    // Where a new player of the game starts: the middle column, above the ground.
    constexpr int32_t MIDDLE_X = TERRAIN_SIZE_X / 2, MIDDLE_Z = TERRAIN_SIZE_Z / 2;
    p.body.position = Vec3(MIDDLE_X + 0.5f, static_cast<float>(ground + 3), MIDDLE_Z + 0.5f);
    logLine("join " + who(p) + " as player " + std::to_string(p.id));
    // The world goes first, ahead of the names and the chat, so the newcomer has something to
    // place them in.
    sendWorld(p);
    if (!hostName.empty()) sendTo(p, encodePlayerJoined({0, hostName}));
    for (const auto& entry : players) {
        const Player& other = *entry.second;
        if (!other.joined || &other == &p) continue;
        sendTo(p, encodePlayerJoined({other.id, other.name}));
    }
    broadcast(encodePlayerJoined({p.id, p.name}), &p);
    herdNewcomer = true;
    announce(p.name + " joined");
    sendRoster();
}

// Sends the welcome, the packed world in parts and the cart. Packing is costly, so both forms are
// kept and packed again only after notify has marked them stale; each has its own flag, as one may
// be asked for and the other not.
void GameServer::sendWorld(Player& p, bool whole) {
    const std::optional<WorldOrigin>& origin = simulation->getOrigin();
    // Without an origin only the whole form exists, and this also guards the use of origin further
    // down.
    if (!origin) whole = true;
    if (whole && !packedWholeCurrent) {
        packedWholeWorld = packWorld(simulation->snapshot());
        packedWholeCurrent = true;
    }
    if (!whole && !packedCurrent) {
        packedWorld = packGeneratedWorld(origin->source, origin->seed, touchedCells, simulation->snapshot());
        packedCurrent = true;
    }
    const std::vector<unsigned char>& packed = whole ? packedWholeWorld : packedWorld;
    WelcomeMessage w;
    w.playerId = p.id;
    // The full size goes ahead of the parts, so the receiver can tell when it has them all.
    w.worldBytes = static_cast<uint32_t>(packed.size());
    w.serverName = options.name;
    sendTo(p, encodeWelcome(w));
    // Each part carries its offset. A world two bytes longer than three full parts goes out as
    // four, the last holding two bytes.
    for (size_t at = 0; at < packed.size(); at += WORLD_PART_BYTES) {
        WorldPartMessage part;
        part.offset = static_cast<uint32_t>(at);
        const size_t n = std::min(WORLD_PART_BYTES, packed.size() - at);
        part.bytes.assign(packed.begin() + static_cast<std::ptrdiff_t>(at),
                          packed.begin() + static_cast<std::ptrdiff_t>(at + n));
        sendTo(p, encodeWorldPart(part));
    }
    sendTo(p, encodeCart(cartState()));
    sentDaylight = -1.0f;  // everyone hears the day again, the newcomer among them
}

// Lets the reason reach the peer before the connection closes. The entry is kept and marked
// refused; the Disconnect event or dropSilent removes it later. Unlike drop, it leaves p valid.
void GameServer::refuse(Player& p, RefuseReason reason) {
    logLine("refuse " + who(p) + ": " + refuseText(reason));
    sendTo(p, encodeRefused(reason));
    p.refused = true;
    transport->disconnectLater(p.peer);
}

// For a peer that broke the rules: it is cut off without a message and removed at once. p is
// destroyed here, so callers return right after it.
void GameServer::drop(Player& p, const std::string& why) {
    logLine("leave " + who(p) + " dropped: " + why);
    const PeerId peer = p.peer;
    transport->disconnectNow(peer);
    removePlayer(peer);
}

// Applies one action by a player or by the host under the same limits: rate, reach, world bounds
// and the items on offer. The body is passed apart from the player because the host brings its
// own.
bool GameServer::edit(Player& p, PlayerBody& body, const EditMessage& m, uint8_t& item, uint32_t now) {
    const BlockPos t{m.x, m.y, m.z};
    // At most EDITS_PER_SECOND in any one second.
    while (!p.edits.empty() && now - p.edits.front() >= 1000) p.edits.pop_front();
    if (static_cast<int32_t>(p.edits.size()) >= EDITS_PER_SECOND) return false;
    // Counted before the action is judged, so refused ones use up the allowance as well.
    p.edits.push_back(now);
    if (m.kind == EditKind::HitAnimal) {
        // As far as a dig reaches, from where the player stands.
        const AnimalHerd& herd = simulation->getHerd();
        // The count is tested first because animalAt must not be asked for an animal beyond the
        // herd.
        if (m.animal >= herd.count() || (herd.animalAt(m.animal).pos - body.position).length() > REACH) return false;
        simulation->hitAnimal(m.animal);
        return true;
    }
    // Only what the picker offers may be put.
    if (m.kind == EditKind::Put && !isPickerItem(m.item)) return false;
    const Vec3 centre(static_cast<float>(t.x) + 0.5f, static_cast<float>(t.y) + 0.5f, static_cast<float>(t.z) + 0.5f);
    if (!Terrain::inBounds(t.x, t.y, t.z) || (centre - body.position).length() > REACH) return false;
    // The cart is not moved from under another player riding it.
    if (m.kind == EditKind::Put && m.item == ITEM_CART && rider && *rider != p.id) return false;
    const size_t before = changed.size();
    if (m.kind == EditKind::Dig) {
        simulation->dig(body, t, m.face, now, p.name);
    } else {
        simulation->put(body, t, m.face, item, now, p.name);
    }
    // Refused by the rules when nothing changed.
    return changed.size() != before;
}

// hostActs is set just for this call, so that swing and put show the host's hand for its own
// actions and not for those of other players.
bool GameServer::hostEdit(PlayerBody& body, const EditMessage& m, uint8_t& item, uint32_t now) {
    hostActs = true;
    const bool took = edit(host, body, m, item, now);
    hostActs = false;
    return took;
}

// Accepts a new position if it lies in the world, is near enough for the time passed and has a
// free path. 250 ms after the last accepted move a walker may have gone 40 * 0.25 + 2 = 12 cells
// and the cart's rider 120 * 0.25 + 2 = 32; after five silent seconds a walker gets 42, since the
// silence counts as one second.
void GameServer::move(Player& p, const MoveMessage& m, uint32_t now) {
    const Vec3 to(positionOf(m.pose.x), positionOf(m.pose.y), positionOf(m.pose.z));
    // Silence earns no more than a short time's distance.
    const uint32_t silent = std::min(now - p.lastMoveAt, MAX_MOVE_SILENCE_MS);
    const float seconds = static_cast<float>(silent) / 1000.0f;
    const float limit = rider == p.id && m.riding ? MAX_CART_CELLS_PER_SECOND : MAX_CELLS_PER_SECOND;
    const float allowed = limit * seconds + MOVE_SLACK_CELLS;
    const bool inside =
        to.x >= 0 && to.x < TERRAIN_SIZE_X && to.z >= 0 && to.z < TERRAIN_SIZE_Z && to.y >= 0 && to.y <= EYE_MAX_Y;
    // The view direction is taken even when the position is refused, as it is bound by no such
    // limit.
    p.yaw = m.pose.yaw;
    p.pitch = m.pose.pitch;
    const bool near = (to - p.body.position).length() <= allowed;
    // The path is tested last, so it is walked only for ends inside the world and at most the
    // allowed distance away. A refused move leaves lastMoveAt alone, so the allowance goes on
    // growing from the last accepted one.
    if (!inside || !near || !bodyPathFree(simulation->getTerrain(), p.body.position, to)) {
        // It stays where it was, and is told so; a ride ends there.
        if (now - p.lastPlacedAt >= PLACED_EVERY_MS) {
            // A player out of place may send many more bad moves before the answer arrives; one
            // correction per PLACED_EVERY_MS is enough for them.
            p.lastPlacedAt = now;
            if (rider == p.id) setRider(std::nullopt);
            sendPlaced(p);
        }
        return;
    }
    p.body.position = to;
    p.lastMoveAt = now;
    ride(p, m, now);
}

void GameServer::sendPlaced(Player& p) {
    sendTo(p, encodePlaced(quantisePosition(p.body.position.x), quantisePosition(p.body.position.y),
                           quantisePosition(p.body.position.z)));
}

// Follows an accepted move: gets the player off the cart, onto it, or moves the cart with its
// rider. The player's own position is already updated, and the boarding distance is measured from
// there.
void GameServer::ride(Player& p, const MoveMessage& m, uint32_t now) {
    RailManager& rails = simulation->getRails();
    if (!m.riding) {
        if (rider == p.id) setRider(std::nullopt);
        return;
    }
    // Gone, or someone else's: the player hears where the cart is and who has it.
    if (!rails.isCartPlaced() || (rider && *rider != p.id)) {
        sendTo(p, encodeCart(cartState()));
        return;
    }
    const Vec3 from = rails.getCartPos();
    if (!rider) {
        if ((from - p.body.position).length() > BOARD_REACH) {
            sendTo(p, encodeCart(cartState()));
            return;
        }
        setRider(p.id);
        // The clock for the cart's speed starts at boarding. The cart position in this same
        // message thus has zero seconds behind it and may differ from the old one by the slack
        // alone.
        cartMovedAt = now;
    }
    // The cart goes no faster than a player, and stays on the rails.
    const Vec3 to(positionOf(m.cart.x), positionOf(m.cart.y), positionOf(m.cart.z));
    // 100 ms after the last accepted cart position, the cart may have gone 120 * 0.1 + 2 = 14
    // cells.
    const float seconds = static_cast<float>(now - cartMovedAt) / 1000.0f;
    // The rail is looked for in the layer under the cart and one cell to each side. A cart at
    // (10.2, 5.1, 7.9) gives the cell (10, 4, 7), so x from 9 to 11 and z from 6 to 8 are searched
    // at y 4.
    const BlockPos below(static_cast<int32_t>(to.x), static_cast<int32_t>(to.y - 0.3f), static_cast<int32_t>(to.z));
    bool onRails = false;
    for (int32_t dx = -1; dx <= 1 && !onRails; ++dx)
        for (int32_t dz = -1; dz <= 1 && !onRails; ++dz) onRails = rails.hasRail(below.x + dx, below.y, below.z + dz);
    if (!onRails || (to - from).length() > MAX_CART_CELLS_PER_SECOND * seconds + MOVE_SLACK_CELLS) {
        // The cart keeps its last good pose and becomes free. The player is put back where the
        // server has it, and the others hear of the change with the next sendChanges.
        setRider(std::nullopt);
        sendPlaced(p);
        return;
    }
    rails.setCartPose(to, degreesOf(m.cart.angle));
    cartMovedAt = now;
}

// The one place that changes rider, so that the rails are told each time; setting the member
// directly would leave the host's boarding allowed or blocked wrongly.
void GameServer::setRider(std::optional<uint8_t> id) {
    rider = id;
    // The host's own moves may not board a cart that a player over the network rides.
    simulation->getRails().setRiddenElsewhere(rider && *rider != HOST_PLAYER_ID);
}

// The cart as it goes over the network. Rider 0 has a meaning only together with ridden, since it
// also stands for nobody.
CartMessage GameServer::cartState() const {
    const RailManager& rails = simulation->getRails();
    CartMessage c;
    c.placed = rails.isCartPlaced();
    c.ridden = c.placed && rider.has_value();
    c.rider = c.ridden ? *rider : 0;
    const Vec3 pos = rails.getCartPos();
    c.pose.x = quantisePosition(pos.x);
    c.pose.y = quantisePosition(pos.y);
    c.pose.z = quantisePosition(pos.z);
    c.pose.angle = quantiseDegrees(rails.getCartAngle());
    return c;
}

// Read from the terrain at the time of sending, so it holds the complete present state of the cell
// and not the step that led there. Sending a cell twice therefore does no harm.
CellState GameServer::cellState(const BlockPos& pos) const {
    CellState c;
    c.x = static_cast<int16_t>(pos.x);
    c.y = static_cast<int16_t>(pos.y);
    c.z = static_cast<int16_t>(pos.z);
    const Terrain& t = simulation->getTerrain();
    c.value = t.getBlockOrAir(pos.x, pos.y, pos.z);
    c.entities = t.entitiesAt(pos.x, pos.y, pos.z, ENTITY_ANY);
    return c;
}

// Cells outside the world are left out: the neighbour across a face at the map's edge has no state
// to send.
void GameServer::sendTruth(Player& p, const std::vector<BlockPos>& cells) {
    std::vector<CellState> states;
    for (const BlockPos& c : cells)
        if (Terrain::inBounds(c.x, c.y, c.z)) states.push_back(cellState(c));
    if (!states.empty()) sendTo(p, encodeCells(states));
    // A refused cart put is taken back as well.
    sendTo(p, encodeCart(cartState()));
}

// Runs the simulation in fixed ticks of SERVER_STEP_MS, whatever the rhythm of the calls. After
// two and a half steps' time it ticks twice and leaves the half for the next call, as lastStep
// advances by whole steps only.
void GameServer::step(uint32_t now) {
    const Vec3 centre(TERRAIN_SIZE_X / 2.0f, 40.0f, TERRAIN_SIZE_Z / 2.0f);
    Vec3 savePosition = centre;
    for (const auto& entry : players)
        if (entry.second->joined) {
            savePosition = entry.second->body.position;
            break;
        }
    // After a long stall the time beyond catchUpMs is given up; otherwise the ticks to make up
    // could take so long that the server falls further behind.
    if (now - lastStep > options.catchUpMs) lastStep = now - options.catchUpMs;
    autosaved = false;
    while (now - lastStep >= SERVER_STEP_MS) {
        lastStep += SERVER_STEP_MS;
        // tick must stand on the left of the ||: the other way round it would no longer be called
        // once one tick in this loop had saved.
        autosaved = simulation->tick(SERVER_STEP_MS, lastStep, savePosition) || autosaved;
    }
}

// Sends the queued cells, then the bursts, and empties both queues. A cell changed several times
// since the last sending is listed once and goes out with its latest state.
void GameServer::sendWorldChanges(uint32_t now) {
    lastChangesSent = now;
    if (!changed.empty()) {
        std::vector<CellState> states;
        for (const BlockPos& c : changed) {
            states.push_back(cellState(c));
            if (states.size() == CELLS_PER_MESSAGE) {
                broadcast(encodeCells(states));
                states.clear();
            }
        }
        if (!states.empty()) broadcast(encodeCells(states));
        changed.clear();
        // Must be cleared together with changed; a key left behind would keep later changes of
        // that cell from being sent.
        changedKeys.clear();
    }
    for (const BurstMessage& b : bursts) broadcast(encodeBurst(b));
    bursts.clear();
}

void GameServer::sendPoses(uint32_t now) {
    if (getenv("KW_NOPOSE")) return;
    std::vector<PoseSubject> subjects;
    // Positions are rounded for sending and turned back here, so the schedule judges by the places
    // the receivers will be shown.
    const auto standing = [](const PlayerPose& pose) {
        return Vec3(positionOf(pose.x), positionOf(pose.y), positionOf(pose.z));
    };
    if (!hostName.empty()) subjects.push_back({hostPose, standing(hostPose)});
    for (const auto& entry : players) {
        const Player& p = *entry.second;
        if (!p.joined) continue;
        PlayerPose pose;
        pose.id = p.id;
        pose.x = quantisePosition(p.body.position.x);
        pose.y = quantisePosition(p.body.position.y);
        pose.z = quantisePosition(p.body.position.z);
        pose.yaw = p.yaw;
        pose.pitch = p.pitch;
        subjects.push_back({pose, standing(pose)});
    }
    // Each player hears in every other slot, half of them in each, so that
    // one tick does not carry everyone's poses to everyone.
    const uint32_t slot = now / POSE_SLOT_MS;
    // Slot number plus id must be even: in slot 7 the players with odd ids are served, in slot 8
    // those with even ids.
    for (const auto& entry : players) {
        Player& p = *entry.second;
        if (!p.joined || p.refused || (slot + p.id) % 2 != 0) continue;
        const std::vector<PlayerPose> due = poseSchedule.due(p.id, p.body.position, subjects, now);
        if (!due.empty()) sendTo(p, encodePlayers(due));
    }
}

// Sends what is new since the last call: cells and bursts, the cart, the daylight and poses, then
// the roster and the herd at their own intervals.
void GameServer::sendChanges(uint32_t now) {
    sendWorldChanges(now);
    // The cart, whenever it moved, was placed or taken away, or changed riders.
    if (rider && !simulation->getRails().isCartPlaced()) setRider(std::nullopt);
    // The encoded bytes are compared, so a movement too small to show after rounding sends
    // nothing.
    std::vector<unsigned char> cart = encodeCart(cartState());
    if (cart != sentCart) {
        broadcast(cart);
        sentCart = std::move(cart);
    }
    if (simulation->getDaylight() != sentDaylight) {
        sentDaylight = simulation->getDaylight();
        broadcast(encodeDaylight(sentDaylight));
    }
    sendPoses(now);
    if (now - lastRoster >= ROSTER_EVERY_MS) {
        lastRoster = now;
        sendRoster();
    }
    if (now - lastHerd >= HERD_EVERY_MS) {
        lastHerd = now;
        const AnimalHerd& herd = simulation->getHerd();
        std::vector<Animal> animals;
        animals.reserve(static_cast<size_t>(herd.count()));
        for (int32_t i = 0; i < herd.count(); ++i) animals.push_back(herd.animalAt(i));
        // The whole herd (names and all) when it changed in number, when
        // someone joined, and now and then; in between only where each
        // animal went, as each player then shows it.
        if (animals.size() != sentHerd.size() || herdNewcomer || now - lastWholeHerd >= WHOLE_HERD_EVERY_MS) {
            // sentHerd is the herd as the players have it, not as the simulation has it.
            sentHerd = animals;
            herdRecords = encodeAnimals(sentHerd);
            broadcast(encodeAnimalsMessage(herdRecords, static_cast<uint16_t>(sentHerd.size())));
            herdNewcomer = false;
            lastWholeHerd = now;
        } else {
            std::vector<AnimalMove> moves;
            moves.reserve(animals.size());
            // The same number of animals is certain here, since a different one takes the other
            // branch; that is what lets index i mean the same animal slot in both lists.
            for (size_t i = 0; i < animals.size(); ++i) {
                moves.push_back(animalMoveOf(animals[i]));
                // The move is applied to the server's copy just as it is sent, rounding included,
                // so that sentHerd keeps matching what the players show.
                applyAnimalMove(moves.back(), sentHerd[i]);
            }
            herdRecords = encodeAnimals(sentHerd);
            broadcast(encodeHerdMoves(moves));
        }
    }
}

// Reaches joined players only; peers before their greeting and refused ones get nothing. Channel
// and reliability come from the message's rule, so a message without one is not sent.
void GameServer::broadcast(const std::vector<unsigned char>& bytes, const Player* except) {
    const MessageRule* rule = ruleOf(bytes);
    if (!rule) return;
    std::vector<PeerId> to;
    for (const auto& entry : players) {
        const Player& p = *entry.second;
        if (p.joined && &p != except) to.push_back(p.peer);
    }
    if (!to.empty()) transport->send(to, bytes, rule->channel, rule->reliable);
}

void GameServer::sendTo(Player& p, const std::vector<unsigned char>& bytes) {
    const MessageRule* rule = ruleOf(bytes);
    // The host has no peer to send to, so code shared with the network players may call this for
    // it too.
    if (!rule || isHost(p)) return;
    transport->send({p.peer}, bytes, rule->channel, rule->reliable);
}

// Called by the terrain for a changed cell. It marks both packed worlds stale and enters the cell
// in two lists: touchedCells, kept as long as the server runs for those who join later, and
// changed, emptied with each sending to those already here.
void GameServer::notify(const BlockPos& pos) {
    packedCurrent = false;
    packedWholeCurrent = false;
    if (Terrain::inBounds(pos.x, pos.y, pos.z)) {
        const size_t cell = Terrain::cellIndex(pos.x, pos.y, pos.z);
        if (touched.empty()) touched.assign(TERRAIN_CELLS, false);
        if (!touched[cell]) {
            touched[cell] = true;
            touchedCells.push_back(static_cast<uint32_t>(cell));
        }
    }
    if (changedKeys.insert(keyOf(pos)).second) changed.push_back(pos);
}

// A name that is not empty is what makes the host count as a player elsewhere. The viewer is kept
// as a plain pointer and not owned, so it must outlive its use here.
void GameServer::setHost(const std::string& name, IWorldEvents* viewer_) {
    hostName = name;
    viewer = viewer_;
    hostPose.id = 0;
}

// Takes the host's position as given, without the distance and path checks that move applies to
// the others. The host boards only a cart nobody rides, and getting off frees it only if the host
// was the rider.
void GameServer::placeHost(const Vec3& eye, float yaw, float pitch, bool riding) {
    // The host's frame comes before what arrives: a cart it boarded is its own.
    if (riding && !rider && simulation->getRails().isCartPlaced()) setRider(HOST_PLAYER_ID);
    if (!riding && rider == HOST_PLAYER_ID) setRider(std::nullopt);
    hostPose.x = quantisePosition(eye.x);
    hostPose.y = quantisePosition(eye.y);
    hostPose.z = quantisePosition(eye.z);
    hostPose.yaw = quantiseAngle(yaw);
    hostPose.pitch = quantiseAngle(pitch);
    host.body.position = eye;
}

// The joined network players for the host's own view; the host itself is not among them.
std::vector<OtherPlayer> GameServer::others() const {
    std::vector<OtherPlayer> out;
    for (const auto& entry : players) {
        const Player& p = *entry.second;
        if (p.joined) out.push_back(OtherPlayer{p.name, p.body.position, angleOf(p.yaw)});
    }
    return out;
}

// Sounds are passed to the host's viewer whoever caused them, and are not queued for the network.
void GameServer::sound(SoundId id) {
    if (viewer) viewer->sound(id);
}

void GameServer::swing() {
    if (viewer && hostActs) viewer->swing();
}

void GameServer::put() {
    if (viewer && hostActs) viewer->put();
}

// Shown to the host at once, while the network players get it from the queue with the next
// sendWorldChanges, after the cells.
void GameServer::burst(const BurstCloud& cloud) {
    if (viewer) viewer->burst(cloud);
    BurstMessage b;
    b.x = static_cast<int16_t>(cloud.cell.x);
    b.y = static_cast<int16_t>(cloud.cell.y);
    b.z = static_cast<int16_t>(cloud.cell.z);
    b.tile = static_cast<uint8_t>(cloud.tile);
    b.floorY = static_cast<int16_t>(cloud.floorY);
    bursts.push_back(b);
}

// Ends the run; the result is that of the last save. closed is set first, so a second call returns
// true without saving again.
bool GameServer::shutdown(uint32_t now) {
    if (closed) return true;
    closed = true;
    if (listening) {
        for (const auto& entry : players) {
            Player& p = *entry.second;
            // The closing message is queued before disconnectLater for each player, and flush then
            // sends them out.
            sendTo(p, encodeClosing(RefuseReason::ServerClosed));
            transport->disconnectLater(p.peer);
        }
        transport->flush();
        // Give the goodbyes a moment to be acknowledged, bounded.
        TransportEvent event;
        // At most 20 rounds, each ending in a wait of up to 10 ms without an event: about 200 ms
        // if the others stay silent, and less once all have gone. Entries are erased directly, as
        // removePlayer would tell the leaving players about each other.
        for (int i = 0; i < 20 && !players.empty(); ++i) {
            while (transport->next(event, 10)) {
                if (event.kind == TransportEvent::Kind::Disconnect) players.erase(event.peer);
            }
        }
    }
    // Saving comes after the goodbyes, so a slow save does not leave the players waiting without
    // word.
    return saveNow(now);
}

}  // namespace kw
