/*
 * Runs the player's side of a connection as a phase machine driven by service(): Connecting,
 * Greeting on the transport's Connect event, Downloading after a Welcome, Playing once the world
 * is unpacked, and Ended with the first reason given. A received message passes checkedRule and
 * the HANDLERS table to its handler, which decodes it and changes the mirror or the state beside
 * it; a handler that returns false ends play. Placements and chat lines wait here until
 * takePlacement() and takeChat() collect them. Edits, poses and chat go out only while Playing.
 */
#include "Network/NetClient.h"

#include <algorithm>
#include <cmath>

#include "Network/WorldTransfer.h"
#include "World/AnimalFiles.h"
#include "World/AnimalHerd.h"
#include "World/BurstCloud.h"
#include "World/IWorldEvents.h"
#include "World/RailManager.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"
#include "World/WorldSimulation.h"

namespace kw {

uint64_t NetClient::wireBytesIn() const { return transport->wireBytesIn(); }
uint64_t NetClient::wireBytesOut() const { return transport->wireBytesOut(); }

namespace {
// The shown position closes this share of the gap each millisecond.
constexpr float SMOOTHING_PER_MS = 0.015f;
// A ridden cart farther than this from where it is shown goes there at once.
constexpr float CART_GLIDE_CELLS = 4.0f;
}  // namespace

NetClient::NetClient(IWorldEvents* events_) : NetClient(events_, makeEnetClientTransport()) {}

// The transport is owned and used without a null check, so the caller must give one. The listener
// is only borrowed: it has to outlive its use here or be replaced through setEvents().
NetClient::NetClient(IWorldEvents* events_, std::unique_ptr<IClientTransport> transport_)
    : events(events_), transport(std::move(transport_)) {}

NetClient::~NetClient() { disconnect(); }

// Name and password are kept because the hello goes out later, when service() sees the Connect
// event. Nothing left by an earlier connection (players, mirror, askedWholeWorld) is reset here,
// so each connection takes a new NetClient.
bool NetClient::connect(const std::string& hostName, uint16_t port, const std::string& name_,
                        const std::string& password_, uint32_t now) {
    name = name_;
    password = password_;
    address = hostName + ":" + std::to_string(port);
    startedAt = now;
    if (!transport->connect(hostName, port)) {
        end("Could not reach " + address);
        return false;
    }
    currentPhase = ClientPhase::Connecting;
    return true;
}

// The first reason stands: after "Server closed", the destructor's disconnect() can't turn it into
// "Disconnected". A new client is already Ended but has no reason yet, and the second test lets a
// failed connect() still record one.
void NetClient::end(const std::string& why) {
    if (currentPhase == ClientPhase::Ended && !reason.empty()) return;
    reason = why;
    currentPhase = ClientPhase::Ended;
}

void NetClient::disconnect() {
    if (currentPhase != ClientPhase::Ended) transport->disconnectNow();
    end("Disconnected");
}

// Hands the placement over once: the field is emptied, so the next call returns nothing until the
// server places the player again or a ride is ended in applyCart().
std::optional<Vec3> NetClient::takePlacement() {
    std::optional<Vec3> p = placement;
    placement.reset();
    return p;
}

// The mirror holds a listener of its own while onBurst() uses the one here, so both must change
// together. A mirror made later gets the current one in onWorldPart().
void NetClient::setEvents(IWorldEvents* listener) {
    events = listener;
    if (mirror) mirror->setEvents(listener);
}

void NetClient::vanish() {
    transport->abandon();
    end("Disconnected");
}

float NetClient::downloadProgress() const {
    if (currentPhase == ClientPhase::Playing) return 1.0f;
    // Before the Welcome the size is still 0, and this keeps it out of the division. With 500 of
    // 2000 bytes here the result is 0.25; it drops back to 0 when the whole world is asked for
    // again.
    if (worldBytes == 0) return 0.0f;
    return static_cast<float>(download.size()) / static_cast<float>(worldBytes);
}

void NetClient::service(uint32_t now, uint32_t waitMs) {
    if (currentPhase == ClientPhase::Ended) return;
    // The unsigned difference stays right when the clock wraps: started at 4294967000 and now at
    // 1000, 1296 ms have passed. Only Connecting has this limit; later phases end through the
    // transport's events.
    if (currentPhase == ClientPhase::Connecting && now - startedAt > CONNECT_TIMEOUT_MS) {
        transport->abandon();
        end("Could not reach " + address);
        return;
    }
    ClientEvent event;
    // The phase is tested before next() so that once a handler has ended play no further event is
    // taken and handled.
    while (currentPhase != ClientPhase::Ended && transport->next(event, waitMs)) {
        switch (event.kind) {
            case ClientEvent::Kind::Connect: {
                currentPhase = ClientPhase::Greeting;
                HelloMessage hello;
                hello.name = name;
                hello.password = password;
                send(encodeHello(hello));
                break;
            }
            case ClientEvent::Kind::Receive: receive(event.bytes.data(), event.bytes.size(), now); break;
            case ClientEvent::Kind::Disconnect:
                // Without a Connect event the server was never reached, so the text names the
                // address instead of speaking of a lost connection.
                if (currentPhase == ClientPhase::Connecting) {
                    end("Could not reach " + address);
                } else {
                    end(closingHeard ? refuseText(RefuseReason::ServerClosed) : "Connection lost");
                }
                break;
            case ClientEvent::Kind::Lost: end("Connection lost"); break;
        }
    }
    transport->flush();
}

// The last column also protects the mirror: handlers marked true run only while Playing, when the
// mirror exists, and use it without a null check. A new handler that touches the mirror must be
// marked true as well.
const NetClient::HandlerEntry NetClient::HANDLERS[] = {
    {MessageType::Refused, &NetClient::onRefused, false},
    {MessageType::Closing, &NetClient::onClosing, false},
    {MessageType::Welcome, &NetClient::onWelcome, false},
    {MessageType::WorldPart, &NetClient::onWorldPart, false},
    {MessageType::Chat, &NetClient::onChat, false},
    {MessageType::Roster, &NetClient::onRoster, false},
    {MessageType::Cells, &NetClient::onCells, true},
    {MessageType::Animals, &NetClient::onAnimals, true},
    {MessageType::HerdMoves, &NetClient::onHerdMoves, true},
    {MessageType::Players, &NetClient::onPlayers, true},
    {MessageType::PlayerJoined, &NetClient::onPlayerJoined, true},
    {MessageType::PlayerLeft, &NetClient::onPlayerLeft, true},
    {MessageType::Cart, &NetClient::onCart, true},
    {MessageType::Placed, &NetClient::onPlaced, true},
    {MessageType::Daylight, &NetClient::onDaylight, true},
    {MessageType::Burst, &NetClient::onBurst, true},
};

// The bytes are counted before any check, so bad messages count too. checkedRule then turns away
// unknown types, types that only a player sends and lengths outside the rule; with no rule or no
// handler, play ends.
void NetClient::receive(const unsigned char* bytes, size_t length, uint32_t) {
    received += length;
    const MessageRule* rule = checkedRule(bytes, length, Direction::ToPlayer);
    const HandlerEntry* handler = nullptr;
    if (rule)
        for (const HandlerEntry& h : HANDLERS)
            if (h.type == rule->type) handler = &h;
    if (!handler) return lose();
    if (handler->needsWorld && currentPhase != ClientPhase::Playing) {
        // Poses, the herd and the day may come before the world: they are passed by.
        if (!rule->beforePlay) lose();
        return;
    }
    if (!(this->*handler->handle)(bytes, length)) lose();
}

void NetClient::lose() {
    transport->disconnectNow();
    end("Connection lost");
}

bool NetClient::onRefused(const unsigned char* bytes, size_t length) {
    const std::optional<RefuseReason> r = decodeRefused(bytes, length);
    if (!r) return false;
    transport->disconnectNow();
    end(refuseText(*r));
    return true;
}

bool NetClient::onClosing(const unsigned char* bytes, size_t length) {
    std::string why;
    const std::optional<RefuseReason> r = decodeClosing(bytes, length, &why);
    if (!r) return false;
    // Play ends now: the server may be gone before it can hang up.
    closingHeard = true;
    transport->disconnectNow();
    end(endText(*r, why));
    return true;
}

// A Welcome counts only while Greeting, so a second one during the download is bad. The size is
// bounded before reserve(), which would otherwise take as much memory as the message names; zero
// is refused because a download of nothing would never complete.
bool NetClient::onWelcome(const unsigned char* bytes, size_t length) {
    const std::optional<WelcomeMessage> w = decodeWelcome(bytes, length);
    if (!w || currentPhase != ClientPhase::Greeting || w->worldBytes == 0 || w->worldBytes > MAX_PACKED_WORLD_BYTES)
        return false;
    ownId = w->playerId;
    worldBytes = w->worldBytes;
    greetedBy = w->serverName;
    download.clear();
    download.reserve(worldBytes);
    currentPhase = ClientPhase::Downloading;
    return true;
}

// Parts must come in order and without gaps: with 1000 bytes here only a part at offset 1000 is
// taken, and none may run past the announced size. The world is unpacked when the last byte is in;
// until then each good part just returns true.
bool NetClient::onWorldPart(const unsigned char* bytes, size_t length) {
    const std::optional<WorldPartMessage> part = decodeWorldPart(bytes, length);
    if (!part || currentPhase != ClientPhase::Downloading || part->offset != download.size() ||
        download.size() + part->bytes.size() > worldBytes) {
        return false;
    }
    download.insert(download.end(), part->bytes.begin(), part->bytes.end());
    if (download.size() != worldBytes) return true;
    bool regenerated = true;
    std::optional<WorldSnapshot> world = unpackWorld(download.data(), download.size(), &regenerated);
    if (!world && !regenerated && !askedWholeWorld) {
        // Made from its seed here, the world came out otherwise: the whole grid, then.
        askedWholeWorld = true;
        download.clear();
        // Back to Greeting, since onWelcome() takes the next Welcome only in that phase and the
        // new download needs its size. askedWholeWorld allows this once: a second failure ends
        // play.
        currentPhase = ClientPhase::Greeting;
        send(encodeNeedFullWorld());
        return true;
    }
    if (!world) return false;
    // The mirror is made before the phase turns to Playing, because from then on receive() lets
    // through the handlers that use it.
    mirror = std::make_unique<WorldSimulation>(*world, 0, events);
    download.clear();
    // clear() alone would keep the room reserved for the whole packed world throughout play.
    download.shrink_to_fit();
    currentPhase = ClientPhase::Playing;
    return true;
}

bool NetClient::onChat(const unsigned char* bytes, size_t length) {
    const std::optional<ChatMessage> m = decodeChat(bytes, length);
    if (!m) return false;
    // The oldest unread lines go first: a flood holds no more than this.
    if (heard.size() >= MAX_UNREAD_LINES) heard.erase(heard.begin());
    heard.push_back(ChatEntry{m->kind == ChatKind::Server, m->from, m->text});
    return true;
}

bool NetClient::onRoster(const unsigned char* bytes, size_t length) {
    const std::optional<RosterMessage> m = decodeRoster(bytes, length);
    if (!m) return false;
    lastRoster = *m;
    return true;
}

bool NetClient::onCells(const unsigned char* bytes, size_t length) {
    const std::optional<std::vector<CellState>> cells = decodeCells(bytes, length);
    if (!cells) return false;
    applyCellStates(*mirror, *cells);
    return true;
}

// The message carries its count in two bytes, while parseAnimals wants a head with a 32-bit count
// ahead of the records. That head is rebuilt here, so network and file data go through the same
// parser.
bool NetClient::onAnimals(const unsigned char* bytes, size_t length) {
    uint16_t count = 0;
    const std::optional<std::vector<unsigned char>> records = decodeAnimalsMessage(bytes, length, count);
    if (!records) return false;
    unsigned char head[ANIMAL_COUNT_BYTES];
    encodeInt32(count, head);
    mirror->replaceAnimals(parseAnimals(head, sizeof head, records->data(), records->size()));
    return true;
}

bool NetClient::onHerdMoves(const unsigned char* bytes, size_t length) {
    const std::optional<std::vector<AnimalMove>> moves = decodeHerdMoves(bytes, length);
    if (!moves) return false;
    // Moves of another herd than the one here wait for the next whole herd.
    AnimalHerd& herd = mirror->getHerd();
    if (static_cast<size_t>(herd.count()) != moves->size()) return true;
    // A move carries no animal id: move i belongs to animal i, which is why the counts must agree
    // first. The result is ignored, so a move that would make an invalid animal leaves that one as
    // it was and the others still apply.
    for (size_t i = 0; i < moves->size(); ++i) applyAnimalMove((*moves)[i], herd.animalAt(static_cast<int32_t>(i)));
    return true;
}

bool NetClient::onPlayers(const unsigned char* bytes, size_t length) {
    const std::optional<std::vector<PlayerPose>> poses = decodePlayers(bytes, length);
    if (!poses) return false;
    for (const PlayerPose& p : *poses) {
        // find() rather than [], so that a pose for someone not announced, or already gone, makes
        // no nameless player. Poses travel on another channel than joins and leaves and can arrive
        // on either side of them.
        auto it = players.find(p.id);
        if (it == players.end() || p.id == ownId) continue;
        RemotePlayer& r = it->second;
        r.position = Vec3(positionOf(p.x), positionOf(p.y), positionOf(p.z));
        // The first pose sets the shown position directly; otherwise the player would slide in
        // from where a new Vec3 starts.
        if (!r.seen) r.shown = r.position;
        r.seen = true;
        r.yaw = angleOf(p.yaw);
        r.pitch = angleOf(p.pitch);
    }
    return true;
}

bool NetClient::onPlayerJoined(const unsigned char* bytes, size_t length) {
    const std::optional<PlayerJoinedMessage> m = decodePlayerJoined(bytes, length);
    if (!m) return false;
    // Makes the entry, or renames it and keeps its pose. The own id stays out, so players holds
    // only the others, and roster() has to take the own name from the field kept since connect().
    if (m->id != ownId) players[m->id].name = m->name;
    return true;
}

bool NetClient::onPlayerLeft(const unsigned char* bytes, size_t length) {
    const std::optional<uint8_t> id = decodePlayerLeft(bytes, length);
    if (!id) return false;
    players.erase(*id);
    return true;
}

bool NetClient::onCart(const unsigned char* bytes, size_t length) {
    const std::optional<CartMessage> c = decodeCart(bytes, length);
    if (!c) return false;
    applyCart(*c);
    return true;
}

bool NetClient::onPlaced(const unsigned char* bytes, size_t length) {
    const std::optional<std::array<int16_t, 3>> p = decodePlaced(bytes, length);
    if (!p) return false;
    placement = Vec3(positionOf((*p)[0]), positionOf((*p)[1]), positionOf((*p)[2]));
    // Put back, the player is off the cart: what the server says of it holds again.
    riding = false;
    return true;
}

bool NetClient::onDaylight(const unsigned char* bytes, size_t length) {
    const std::optional<float> level = decodeDaylight(bytes, length);
    if (!level) return false;
    mirror->getDayClock().setLevel(*level);
    return true;
}

bool NetClient::onBurst(const unsigned char* bytes, size_t length) {
    const std::optional<BurstMessage> b = decodeBurst(bytes, length);
    if (!b) return false;
    if (events) {
        // The spread is the viewer's own: it changes nothing in the world.
        events->burst(drawBurstCloud(BlockPos{b->x, b->y, b->z}, b->tile, b->floorY, burstSpread));
    }
    return true;
}

std::vector<ChatEntry> NetClient::takeChat() {
    std::vector<ChatEntry> out;
    // Swapping empties heard and hands over its lines in one step, in the order they came.
    out.swap(heard);
    return out;
}

// Joins two sources: the roster message has only ids and round trips, the names come from the join
// messages. A player whose join hasn't arrived is left out until it has.
Roster NetClient::roster() const {
    Roster r;
    r.serverName = greetedBy;
    r.maxPlayers = lastRoster.maxPlayers;
    for (const RosterEntry& e : lastRoster.players) {
        RosterLine line;
        line.roundTripMs = e.roundTripMs;
        line.own = e.id == ownId;
        if (line.own) {
            line.name = name;
        } else {
            auto it = players.find(e.id);
            if (it == players.end()) continue;  // not yet heard of
            line.name = it->second.name;
        }
        r.players.push_back(std::move(line));
    }
    return r;
}

void NetClient::sendSay(const std::string& text) {
    if (currentPhase != ClientPhase::Playing) return;
    send(encodeSay(text));
}

// Works by difference, so what already agrees isn't touched. With A and B in a cell and A and C
// from the server, B is removed, C is added and A stays as it is. The list of present entities is
// a copy, since the removals change the terrain's own.
void applyCellStates(WorldSimulation& world, const std::vector<CellState>& cells) {
    Terrain& t = world.getTerrain();
    RailManager& rails = world.getRails();
    for (const CellState& c : cells) {
        // The entities that went, then the value, then the ones that came.
        const std::vector<Entity> now = t.entitiesAt(c.x, c.y, c.z, ENTITY_ANY);
        for (const Entity& e : now) {
            if (std::find(c.entities.begin(), c.entities.end(), e) == c.entities.end()) {
                // Removing by face is enough, as a cell holds one entity per face. It has to come
                // before the adding: a new entity may take the face of the one that went.
                t.removeEntitiesAt(c.x, c.y, c.z, e.dir);
            }
        }
        if (t.getBlock(c.x, c.y, c.z) != c.value) t.changeBlock(c.x, c.y, c.z, c.value);
        bool rail = false;
        for (const Entity& e : c.entities) {
            if (std::find(now.begin(), now.end(), e) == now.end()) t.addEntity(e);
            rail = rail || e.type == ENTITY_RAIL;
        }
        const BlockPos pos{c.x, c.y, c.z};
        // The rail manager keeps its own record of rails, which must match the entities just set.
        // The hasRail tests limit this to cells where the two differ.
        if (rail && !rails.hasRail(pos)) rails.addRail(pos);
        if (!rail && rails.hasRail(pos)) rails.removeRail(pos);
    }
}

// Channel and reliability come from the rule for the first byte. A message without a rule, or one
// the transport doesn't take, is dropped silently and not counted in sent.
void NetClient::send(const std::vector<unsigned char>& bytes) {
    const MessageRule* rule = ruleOf(bytes);
    if (!rule || !transport->send(bytes, rule->channel, rule->reliable)) return;
    sent += bytes.size();
}

void NetClient::sendEdit(EditMessage m) {
    if (currentPhase != ClientPhase::Playing) return;
    // The message came by value, so the number is put on this copy and the caller's stays
    // unchanged. The first edit is number 1.
    m.sequence = ++editSequence;
    send(encodeEdit(m));
}

// Also records the ride and the eye, which applyCart() needs to decide whose word on the cart
// counts and where the player goes when a ride ends. The sequence has 16 bits and returns to 0
// after 65535.
void NetClient::sendPose(const Vec3& eye, float yaw, float pitch, bool ridingNow) {
    if (currentPhase != ClientPhase::Playing) return;
    riding = ridingNow;
    lastEye = eye;
    MoveMessage m;
    m.sequence = ++moveSequence;
    m.pose.x = quantisePosition(eye.x);
    m.pose.y = quantisePosition(eye.y);
    m.pose.z = quantisePosition(eye.z);
    m.pose.yaw = quantiseAngle(yaw);
    m.pose.pitch = quantiseAngle(pitch);
    const RailManager& rails = mirror->getRails();
    // Riding is claimed only if the copy has a cart; otherwise the flag and the cart pose keep
    // their defaults.
    if (riding && rails.isCartPlaced()) {
        const Vec3 cart = rails.getCartPos();
        m.riding = true;
        m.cart.x = quantisePosition(cart.x);
        m.cart.y = quantisePosition(cart.y);
        m.cart.z = quantisePosition(cart.z);
        m.cart.angle = quantiseDegrees(rails.getCartAngle());
    }
    send(encodeMove(m));
}

// Settles who moves the cart. While the player rides, messages that leave the ride standing are
// passed by, so the server's older positions don't pull the cart back. When the ride is over, the
// last eye position becomes the placement, and the message is then applied as for anyone else.
void NetClient::applyCart(const CartMessage& c) {
    RailManager& rails = mirror->getRails();
    const bool elsewhere = c.ridden && c.rider != ownId;
    // An old goal must not go on drawing the cart after a newer message; only a glide below sets
    // one again.
    cartGoal.reset();
    if (riding) {
        // The cart is driven here; the server's word counts only when it
        // ends the ride: the cart is gone, or another player has it.
        if (c.placed && !elsewhere) return;
        riding = false;
        placement = lastEye;
    }
    rails.setRiddenElsewhere(elsewhere);
    if (!c.placed) {
        rails.removeCart();
        return;
    }
    const Vec3 pos(positionOf(c.pose.x), positionOf(c.pose.y), positionOf(c.pose.z));
    const float angle = degreesOf(c.pose.angle);
    // A ride seen from here runs smoothly between the server's words; a
    // cart put somewhere new is there at once.
    if (elsewhere && rails.isCartPlaced() && (pos - rails.getCartPos()).length() < CART_GLIDE_CELLS) {
        cartGoal = pos;
        // Only the angle changes at once. The position stays for smoothOthers() to move: a cart 3
        // cells away glides, one 4 or more away jumps.
        rails.setCartPose(rails.getCartPos(), angle);
        return;
    }
    rails.setCartPose(pos, angle);
}

void NetClient::smoothOthers(uint32_t frameMs) {
    // A 16 ms frame closes 0.24 of the gap. From 67 ms on the product passes 1, and the cap then
    // lands exactly on the goal instead of beyond it.
    const float share = std::min(1.0f, SMOOTHING_PER_MS * static_cast<float>(frameMs));
    for (auto& entry : players) {
        RemotePlayer& r = entry.second;
        r.shown = r.shown + (r.position - r.shown) * share;
    }
    if (cartGoal && mirror) {
        RailManager& rails = mirror->getRails();
        const Vec3 at = rails.getCartPos();
        rails.setCartPose(at + (*cartGoal - at) * share, rails.getCartAngle());
    }
}

}  // namespace kw
