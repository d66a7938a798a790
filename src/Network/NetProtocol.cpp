/*
 * Turns each network message into bytes and back. An encoder writes the type byte and then its
 * fields through Writer; the matching decoder reads them in the same order through Reader, so the
 * two must change together. Reader remembers the first failed read, which lets a decoder read
 * every field first and judge once at the end; a message that is too short, too long or out of
 * range gives nothing. The RULES table holds direction, channel and length bounds for each type,
 * and checkedRule() applies it to a message before its decoder runs. Positions and angles travel
 * as 16-bit steps.
 */
#include "Network/NetProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "World/AnimalFiles.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"

namespace kw {

namespace {

constexpr float TWO_PI = 6.2831853f;
// These sizes must match what the encoders write. A cell head is 6 + 1 + 1 = 8 bytes, a pose 1 + 6
// + 4 = 11, an animal's move 6 + 4 + 3 = 13. The decoders use them to check counts before reading
// on.
constexpr size_t CELL_HEAD_BYTES = 8;  // x, y, z, value, entity count
constexpr size_t POSE_BYTES = 11;
constexpr size_t ANIMAL_MOVE_BYTES = 13;

// Appends little-endian numbers and text to one message.
class Writer {
public:
    // The type goes in first, so a message is never empty and the lookup by first byte works on
    // whatever a Writer made.
    explicit Writer(MessageType type) { bytes.push_back(static_cast<unsigned char>(type)); }
    Writer& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Low byte first, whatever the machine's own order: 0x1234 goes out as 34 12. u32 builds on
    // this and sends its low half first.
    Writer& u16(uint16_t v) { return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)); }
    Writer& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    Writer& u32(uint32_t v) { return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16)); }
    // A short text: its length in one byte, then its bytes (cut at 255).
    Writer& text(const std::string& s) {
        // The length has one byte, so a longer text is cut rather than letting the length wrap:
        // 300 bytes go out as 255, where a plain cast would announce 44.
        const size_t n = s.size() < 255 ? s.size() : 255;
        u8(static_cast<uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
        return *this;
    }
    Writer& raw(const unsigned char* p, size_t n) {
        bytes.insert(bytes.end(), p, p + n);
        return *this;
    }
    std::vector<unsigned char> bytes;
};

// Reads from a span; any read past its end fails the whole message.
class Reader {
public:
    // A null span, an empty one or a wrong type byte fails from the start, and all later reads
    // then give zeros without touching the memory. Reading starts at 1, behind the type.
    Reader(const unsigned char* bytes, size_t length, MessageType type) : p(bytes), n(length) {
        ok = bytes != nullptr && length >= 1 && bytes[0] == static_cast<unsigned char>(type);
        at = 1;
    }
    uint8_t u8() {
        if (!ok || at + 1 > n) {
            ok = false;
            return 0;
        }
        return p[at++];
    }
    uint16_t u16() {
        // The low byte is read in a statement of its own because the two sides of | have no fixed
        // order; in one expression the bytes could be swapped. u32 does the same with its halves.
        const uint16_t lo = u8();
        return static_cast<uint16_t>(lo | u8() << 8);
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        const uint32_t lo = u16();
        return lo | static_cast<uint32_t>(u16()) << 16;
    }
    // A text longer than maxChars fails the message instead of being cut. The length is checked
    // against the rest of the span before the string is made.
    std::string text(size_t maxChars) {
        const size_t len = u8();
        if (!ok || len > maxChars || at + len > n) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p + at), len);
        at += len;
        return s;
    }
    // Zero after a failure, so n - at is never taken from a position the constructor set beyond an
    // empty span.
    size_t left() const { return ok ? n - at : 0; }
    // Points into the caller's bytes without a check of its own: use it after good(), and only
    // while those bytes live.
    const unsigned char* here() const { return p + at; }
    void skip(size_t k) {
        if (!ok || at + k > n) {
            ok = false;
            return;
        }
        at += k;
    }
    // Everything was read, nothing is left over.
    bool done() const { return ok && at == n; }
    bool good() const { return ok; }

private:
    const unsigned char* p;
    size_t n;
    size_t at = 0;
    bool ok = false;
};

bool inGrid(int16_t x, int16_t y, int16_t z) { return Terrain::inBounds(x, y, z); }

Writer& pose(Writer& w, const PlayerPose& p) { return w.u8(p.id).i16(p.x).i16(p.y).i16(p.z).u16(p.yaw).u16(p.pitch); }

Writer& cartPose(Writer& w, const CartPose& c) { return w.i16(c.x).i16(c.y).i16(c.z).u16(c.angle); }

CartPose readCartPose(Reader& r) {
    CartPose c;
    c.x = r.i16();
    c.y = r.i16();
    c.z = r.i16();
    c.angle = r.u16();
    return c;
}

constexpr uint8_t MOVE_RIDING = 1;
constexpr uint8_t CART_PLACED = 1, CART_RIDDEN = 2;

PlayerPose readPose(Reader& r) {
    PlayerPose p;
    p.id = r.u8();
    p.x = r.i16();
    p.y = r.i16();
    p.z = r.i16();
    p.yaw = r.u16();
    p.pitch = r.u16();
    return p;
}

}  // namespace

// Every named reason returns from the switch; the line after it catches a value outside the enum,
// which the decoders keep out through knownReason().
const char* refuseText(RefuseReason reason) {
    switch (reason) {
        case RefuseReason::WrongPassword: return "Wrong password";
        case RefuseReason::ServerFull: return "Server full";
        case RefuseReason::NameInUse: return "Name in use";
        case RefuseReason::VersionMismatch: return "Version mismatch";
        case RefuseReason::BadName: return "Bad name";
        case RefuseReason::ServerClosed: return "Server closed";
        case RefuseReason::Kicked: return "Kicked";
        case RefuseReason::Banned: return "Banned";
        case RefuseReason::NotAllowed: return "Not on the allow list";
    }
    return "Connection lost";
}

// Only a kick shows the words that came with it, as in "Kicked: spam". For other reasons they are
// dropped.
std::string endText(RefuseReason reason, const std::string& why) {
    if (reason == RefuseReason::Kicked && !why.empty()) return std::string(refuseText(reason)) + ": " + why;
    return refuseText(reason);
}

// Steps of 1/32 cell: 1.5 becomes 48 and comes back as 1.5, and rounding moves a value by at most
// 1/64. The range is -1024 to just under 1024; what lies beyond is held at the ends, because
// casting a float that doesn't fit is undefined.
int16_t quantisePosition(float v) {
    const float q = std::round(v * 32.0f);
    if (!(q > -32768.0f)) return -32768;  // NaN lands here too
    if (q > 32767.0f) return 32767;
    return static_cast<int16_t>(q);
}

float positionOf(int16_t q) { return static_cast<float>(q) / 32.0f; }

namespace {
// A heading in turns, wrapped into one turn, in 1/65536 of a turn.
uint16_t quantiseTurns(float turns) {
    // fmod of an infinity is NaN, and rounding NaN to an integer gives no usable value, so both
    // become heading 0.
    if (!std::isfinite(turns)) return 0;
    turns = std::fmod(turns, 1.0f);
    // fmod keeps the sign of its input: a quarter turn back, -0.25, becomes 0.75 and then 49152.
    if (turns < 0) turns += 1.0f;
    // Rounding can reach 65536, as 0.999999 of a turn does. The mask makes that 0, the same
    // heading, where clamping to 65535 would stop one step short.
    return static_cast<uint16_t>(static_cast<uint32_t>(std::lround(turns * 65536.0f)) & 0xFFFFu);
}
}  // namespace

uint16_t quantiseAngle(float radians) { return quantiseTurns(radians / TWO_PI); }

// Comes back between minus and plus half a turn, so an angle just below zero stays small and
// negative, as a pitch needs: 49152 gives 0.75 turns, then -0.25, which is minus a quarter turn.
float angleOf(uint16_t q) {
    const float turns = static_cast<float>(q) / 65536.0f;
    return (turns > 0.5f ? turns - 1.0f : turns) * TWO_PI;
}

uint16_t quantiseDegrees(float degrees) { return quantiseTurns(degrees / 360.0f); }

// Unlike angleOf(), this stays in 0 to just under 360: 16384 gives 90 and 49152 gives 270.
float degreesOf(uint16_t q) { return static_cast<float>(q) * (360.0f / 65536.0f); }

std::vector<unsigned char> encodeHello(const HelloMessage& m) {
    return Writer(MessageType::Hello).u16(m.version).text(m.name).text(m.password).bytes;
}

std::vector<unsigned char> encodeNeedFullWorld() { return Writer(MessageType::NeedFullWorld).bytes; }

std::vector<unsigned char> encodeEdit(const EditMessage& m) {
    return Writer(MessageType::Edit)
        .u32(m.sequence)
        .u8(static_cast<uint8_t>(m.kind))
        .i16(m.x)
        .i16(m.y)
        .i16(m.z)
        .u8(m.face)
        .u8(m.item)
        .u16(m.animal)
        .bytes;
}

// The cart pose is written even when nobody rides, which keeps the message at a fixed 23 bytes;
// the flag tells whether it means anything.
std::vector<unsigned char> encodeMove(const MoveMessage& m) {
    Writer w(MessageType::Move);
    w.u16(m.sequence);
    pose(w, m.pose).u8(m.riding ? MOVE_RIDING : 0);
    return cartPose(w, m.cart).bytes;
}

std::vector<unsigned char> encodeWelcome(const WelcomeMessage& m) {
    return Writer(MessageType::Welcome).u8(m.playerId).u32(m.worldBytes).text(m.serverName).bytes;
}

std::vector<unsigned char> encodeRefused(RefuseReason reason) {
    return Writer(MessageType::Refused).u8(static_cast<uint8_t>(reason)).bytes;
}

std::vector<unsigned char> encodeWorldPart(const WorldPartMessage& m) {
    return Writer(MessageType::WorldPart).u32(m.offset).raw(m.bytes.data(), m.bytes.size()).bytes;
}

// The casts narrow silently: the caller keeps to 65535 cells and to MAX_CELL_ENTITIES in each, and
// the whole within MAX_MESSAGE_BYTES, or the receiving end rejects the message.
std::vector<unsigned char> encodeCells(const std::vector<CellState>& cells) {
    Writer w(MessageType::Cells);
    w.u16(static_cast<uint16_t>(cells.size()));
    for (const CellState& c : cells) {
        w.i16(c.x).i16(c.y).i16(c.z).u8(c.value).u8(static_cast<uint8_t>(c.entities.size()));
        for (const Entity& e : c.entities) w.u8(static_cast<uint8_t>(e.type)).u8(static_cast<uint8_t>(e.dir));
    }
    return w.bytes;
}

std::vector<unsigned char> encodeAnimalsMessage(const std::vector<unsigned char>& records, uint16_t count) {
    return Writer(MessageType::Animals).u16(count).raw(records.data(), records.size()).bytes;
}

// The count has one byte, so the list may hold at most 255 poses.
std::vector<unsigned char> encodePlayers(const std::vector<PlayerPose>& players) {
    Writer w(MessageType::Players);
    w.u8(static_cast<uint8_t>(players.size()));
    for (const PlayerPose& p : players) pose(w, p);
    return w.bytes;
}

std::vector<unsigned char> encodePlayerJoined(const PlayerJoinedMessage& m) {
    return Writer(MessageType::PlayerJoined).u8(m.id).text(m.name).bytes;
}

std::vector<unsigned char> encodePlayerLeft(uint8_t id) { return Writer(MessageType::PlayerLeft).u8(id).bytes; }

// The float's bit pattern is sent as an integer, which fixes the byte order: 1.0 is 0x3F800000 and
// goes out as 00 00 80 3F. memcpy is the defined way to get at the bits.
std::vector<unsigned char> encodeDaylight(float level) {
    uint32_t bits = 0;
    std::memcpy(&bits, &level, sizeof bits);
    return Writer(MessageType::Daylight).u32(bits).bytes;
}

std::vector<unsigned char> encodeBurst(const BurstMessage& m) {
    return Writer(MessageType::Burst).i16(m.x).i16(m.y).i16(m.z).u8(m.tile).i16(m.floorY).bytes;
}

std::vector<unsigned char> encodeClosing(RefuseReason reason, const std::string& why) {
    Writer w(MessageType::Closing);
    w.u8(static_cast<uint8_t>(reason));
    // No words means no text field at all, not one of length 0: decodeClosing() rejects an empty
    // text, and the message without words keeps its two bytes.
    if (!why.empty()) w.text(why);
    return w.bytes;
}

std::vector<unsigned char> encodePlaced(int16_t x, int16_t y, int16_t z) {
    return Writer(MessageType::Placed).i16(x).i16(y).i16(z).bytes;
}

std::optional<std::array<int16_t, 3>> decodePlaced(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Placed);
    std::array<int16_t, 3> p{};
    p[0] = r.i16();
    p[1] = r.i16();
    p[2] = r.i16();
    if (!r.done()) return std::nullopt;
    return p;
}

std::vector<unsigned char> encodeCart(const CartMessage& m) {
    Writer w(MessageType::Cart);
    w.u8(static_cast<uint8_t>((m.placed ? CART_PLACED : 0) | (m.ridden ? CART_RIDDEN : 0))).u8(m.rider);
    return cartPose(w, m.pose).bytes;
}

// An unknown flag bit fails the message. The rider byte is present even for a cart nobody rides,
// so it counts only together with ridden.
std::optional<CartMessage> decodeCart(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Cart);
    const uint8_t flags = r.u8();
    CartMessage m;
    m.placed = (flags & CART_PLACED) != 0;
    m.ridden = (flags & CART_RIDDEN) != 0;
    m.rider = r.u8();
    m.pose = readCartPose(r);
    // Only a placed cart is ridden.
    if (!r.done() || (flags & ~(CART_PLACED | CART_RIDDEN)) != 0 || (m.ridden && !m.placed)) return std::nullopt;
    return m;
}

// Only a cast of the first byte: the result need not be a known type. messageRule() is what tells
// whether it is.
std::optional<MessageType> messageType(const unsigned char* bytes, size_t length) {
    if (!bytes || length < 1) return std::nullopt;
    return static_cast<MessageType>(bytes[0]);
}

// The name may have any bytes and up to 255 of them, unlike in decodePlayerJoined(), so the caller
// has to validate it. A password over the limit fails the whole message.
std::optional<HelloMessage> decodeHello(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Hello);
    HelloMessage m;
    m.version = r.u16();
    m.name = r.text(255);
    m.password = r.text(MAX_PASSWORD_CHARS);
    if (!r.done()) return std::nullopt;
    return m;
}

// The kind stays a plain number until it is known to be in range, so the enum never holds an
// unknown value. A kind numbered above HitAnimal is rejected until the bound moves. The cell may
// lie outside the grid here; whoever applies the edit checks that.
std::optional<EditMessage> decodeEdit(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Edit);
    EditMessage m;
    m.sequence = r.u32();
    const uint8_t kind = r.u8();
    m.x = r.i16();
    m.y = r.i16();
    m.z = r.i16();
    m.face = r.u8();
    m.item = r.u8();
    m.animal = r.u16();
    if (!r.done() || kind > static_cast<uint8_t>(EditKind::HitAnimal) || m.face >= FACE_COUNT) return std::nullopt;
    m.kind = static_cast<EditKind>(kind);
    return m;
}

std::optional<MoveMessage> decodeMove(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Move);
    MoveMessage m;
    m.sequence = r.u16();
    m.pose = readPose(r);
    const uint8_t flags = r.u8();
    m.riding = (flags & MOVE_RIDING) != 0;
    m.cart = readCartPose(r);
    if (!r.done() || (flags & ~MOVE_RIDING) != 0) return std::nullopt;
    return m;
}

std::optional<WelcomeMessage> decodeWelcome(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Welcome);
    WelcomeMessage m;
    m.playerId = r.u8();
    m.worldBytes = r.u32();
    m.serverName = r.text(255);
    if (!r.done()) return std::nullopt;
    return m;
}

namespace {
// Takes the reasons as one run of values from WrongPassword to NotAllowed. One added beyond either
// end is treated as a bad message until the bound here moves.
bool knownReason(uint8_t v) {
    return v >= static_cast<uint8_t>(RefuseReason::WrongPassword) &&
           v <= static_cast<uint8_t>(RefuseReason::NotAllowed);
}

std::optional<RefuseReason> reasonFrom(const unsigned char* bytes, size_t length, MessageType type) {
    Reader r(bytes, length, type);
    const uint8_t v = r.u8();
    if (!r.done() || !knownReason(v)) return std::nullopt;
    return static_cast<RefuseReason>(v);
}
}  // namespace

std::optional<RefuseReason> decodeRefused(const unsigned char* bytes, size_t length) {
    return reasonFrom(bytes, length, MessageType::Refused);
}

// why may be null, and it is written only on success, so a rejected message leaves the caller's
// string alone.
std::optional<RefuseReason> decodeClosing(const unsigned char* bytes, size_t length, std::string* why) {
    Reader r(bytes, length, MessageType::Closing);
    const uint8_t v = r.u8();
    std::string words;
    // The words, when there are any, are a line the chat could show.
    if (r.good() && r.left() > 0) {
        words = r.text(MAX_CHAT_CHARS);
        if (!r.good() || !isChatText(words)) return std::nullopt;
    }
    if (!r.done() || !knownReason(v)) return std::nullopt;
    if (why) *why = words;
    return static_cast<RefuseReason>(v);
}

std::optional<WorldPartMessage> decodeWorldPart(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::WorldPart);
    WorldPartMessage m;
    m.offset = r.u32();
    // The part has no length field: everything behind the offset is its data. The size is
    // therefore checked before the copy, and no done() is needed.
    if (!r.good() || r.left() > WORLD_PART_BYTES) return std::nullopt;
    m.bytes.assign(r.here(), r.here() + r.left());
    return m;
}

std::optional<std::vector<CellState>> decodeCells(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Cells);
    const uint16_t count = r.u16();
    // Each cell takes its head at least: a count the bytes cannot hold is a lie.
    if (!r.good() || count > r.left() / CELL_HEAD_BYTES) return std::nullopt;
    std::vector<CellState> cells;
    cells.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        CellState c;
        c.x = r.i16();
        c.y = r.i16();
        c.z = r.i16();
        c.value = r.u8();
        const uint8_t entities = r.u8();
        // The head is judged before its entities are read, so the loop runs no more than
        // MAX_CELL_ENTITIES times and makes entities only for cells inside the grid.
        if (!r.good() || !inGrid(c.x, c.y, c.z) || entities > MAX_CELL_ENTITIES) return std::nullopt;
        unsigned dirsSeen = 0;
        for (uint8_t k = 0; k < entities; ++k) {
            const uint8_t type = r.u8();
            const uint8_t dir = r.u8();
            const Entity e(c.x, c.y, c.z, type, dir);
            // This must come before the face test: the shift needs a dir smaller than the number
            // of bits in an unsigned.
            if (!r.good() || !isValidEntity(e)) return std::nullopt;
            // One entity per face of a cell, as a world holds them.
            if (dirsSeen & (1u << dir)) return std::nullopt;
            // One bit per face: dir 2 sets bit value 4, and a second entity with dir 2 finds it
            // set.
            dirsSeen |= 1u << dir;
            c.entities.push_back(e);
        }
        cells.push_back(std::move(c));
    }
    if (!r.done()) return std::nullopt;
    return cells;
}

// Checks only the count and the exact length; the records go back as raw bytes for parseAnimals to
// judge. count is written even when the message is rejected, so it has a meaning only with a
// result.
std::optional<std::vector<unsigned char>> decodeAnimalsMessage(const unsigned char* bytes, size_t length,
                                                               uint16_t& count) {
    Reader r(bytes, length, MessageType::Animals);
    count = r.u16();
    if (!r.good() || count > MAX_LOADED_ANIMALS || r.left() != size_t(count) * ANIMAL_RECORD_BYTES) {
        return std::nullopt;
    }
    return std::vector<unsigned char>(r.here(), r.here() + r.left());
}

std::optional<std::vector<PlayerPose>> decodePlayers(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Players);
    const uint8_t count = r.u8();
    // The length must fit the count exactly: two players make 2 + 22 = 24 bytes. The reads in the
    // loop therefore can't run out.
    if (!r.good() || r.left() != size_t(count) * POSE_BYTES) return std::nullopt;
    std::vector<PlayerPose> players;
    for (uint8_t i = 0; i < count; ++i) players.push_back(readPose(r));
    if (!r.done()) return std::nullopt;
    return players;
}

std::optional<PlayerJoinedMessage> decodePlayerJoined(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::PlayerJoined);
    PlayerJoinedMessage m;
    m.id = r.u8();
    m.name = r.text(MAX_NAME_CHARS);
    if (!r.done() || !isValidPlayerName(m.name)) return std::nullopt;
    return m;
}

std::optional<uint8_t> decodePlayerLeft(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::PlayerLeft);
    const uint8_t id = r.u8();
    if (!r.done()) return std::nullopt;
    return id;
}

std::optional<float> decodeDaylight(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Daylight);
    const uint32_t bits = r.u32();
    if (!r.done()) return std::nullopt;
    float level = 0;
    std::memcpy(&level, &bits, sizeof level);
    // Written as a negated range so that NaN, for which every comparison is false, is rejected as
    // well.
    if (!(level >= 0.0f && level <= 1.0f)) return std::nullopt;
    return level;
}

std::optional<BurstMessage> decodeBurst(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Burst);
    BurstMessage m;
    m.x = r.i16();
    m.y = r.i16();
    m.z = r.i16();
    m.tile = r.u8();
    m.floorY = r.i16();
    if (!r.done() || !inGrid(m.x, m.y, m.z) || m.tile >= 64) return std::nullopt;
    return m;
}

namespace {

// Short names that keep each row of RULES on one line. The lengths in the rows count the type
// byte: an edit is 1 + 4 + 1 + 6 + 1 + 1 + 2 = 16, with both bounds equal because its size is
// fixed. When a message's layout changes, its row must change too.
constexpr uint32_t ANY = MAX_MESSAGE_BYTES;
constexpr uint8_t R = CHANNEL_RELIABLE, M = CHANNEL_MOVES;
constexpr Direction S = Direction::ToServer, P = Direction::ToPlayer;
constexpr uint32_t NAME = MAX_NAME_CHARS;
constexpr uint32_t ROSTER_ENTRY_BYTES = 3;

// Every message there is, once.
constexpr MessageRule RULES[] = {
    {MessageType::Hello, S, R, true, 5, 5 + 255 + MAX_PASSWORD_CHARS, false, "greeting"},
    {MessageType::Edit, S, R, true, 16, 16, false, "edit"},
    {MessageType::Move, S, M, false, 23, 23, false, "move"},
    {MessageType::NeedFullWorld, S, R, true, 1, 1, false, "request for the world"},
    {MessageType::Say, S, R, true, 2, 2 + 255, false, "chat line"},
    {MessageType::Welcome, P, R, true, 7, 7 + 255, false, "welcome"},
    {MessageType::Refused, P, R, true, 2, 2, false, "refusal"},
    {MessageType::WorldPart, P, R, true, 5, 5 + WORLD_PART_BYTES, false, "world part"},
    {MessageType::Cells, P, R, true, 3, ANY, true, "cells"},
    {MessageType::Animals, P, M, false, 3, ANY, true, "herd"},
    {MessageType::Players, P, M, false, 2, 2 + 255 * POSE_BYTES, true, "poses"},
    {MessageType::PlayerJoined, P, R, true, 3, 3 + NAME, true, "join"},
    {MessageType::PlayerLeft, P, R, true, 2, 2, true, "leave"},
    {MessageType::Daylight, P, R, true, 5, 5, true, "daylight"},
    {MessageType::Burst, P, R, true, 10, 10, true, "burst"},
    {MessageType::Closing, P, R, true, 2, 3 + MAX_CHAT_CHARS, false, "closing"},
    {MessageType::Placed, P, R, true, 7, 7, true, "placing"},
    {MessageType::Cart, P, R, true, 11, 11, true, "cart"},
    {MessageType::Chat, P, R, true, 4, 4 + NAME + MAX_CHAT_CHARS, false, "chat"},
    {MessageType::Roster, P, M, false, 3, 3 + 255 * ROSTER_ENTRY_BYTES, false, "roster"},
    {MessageType::HerdMoves, P, M, false, 3, 3 + MAX_LOADED_ANIMALS* ANIMAL_MOVE_BYTES, true, "herd moves"},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid and nobody frees it. Null means
// that no message has this type.
const MessageRule* messageRule(uint8_t type) {
    for (const MessageRule& r : RULES)
        if (static_cast<uint8_t>(r.type) == type) return &r;
    return nullptr;
}

const MessageRule* ruleOf(const std::vector<unsigned char>& bytes) {
    return bytes.empty() ? nullptr : messageRule(bytes[0]);
}

// The gate for bytes from the other side: the type must exist, travel in this direction and have a
// length within its rule. The contents are still unproven, and the decoder checks those.
const MessageRule* checkedRule(const unsigned char* bytes, size_t length, Direction direction) {
    if (!bytes || length < 1) return nullptr;
    const MessageRule* r = messageRule(bytes[0]);
    if (!r || r->direction != direction || length < r->minBytes || length > r->maxBytes) return nullptr;
    return r;
}

// Printable ASCII only, and at least one character. Bytes from 0x80 up fail whether char is signed
// or not: signed they are negative and below 0x20, unsigned they are above 0x7E.
bool isChatText(const std::string& text) {
    if (text.empty() || text.size() > MAX_CHAT_CHARS) return false;
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::vector<unsigned char> encodeSay(const std::string& text) { return Writer(MessageType::Say).text(text).bytes; }

// Passes any text of up to 255 bytes, even an empty one. Whether it is fit for the chat is for the
// caller to ask through isChatText().
std::optional<std::string> decodeSay(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Say);
    std::string text = r.text(255);
    if (!r.done()) return std::nullopt;
    return text;
}

std::vector<unsigned char> encodeChat(const ChatMessage& m) {
    return Writer(MessageType::Chat).u8(static_cast<uint8_t>(m.kind)).text(m.from).text(m.text).bytes;
}

std::optional<ChatMessage> decodeChat(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Chat);
    ChatMessage m;
    const uint8_t kind = r.u8();
    m.from = r.text(MAX_NAME_CHARS);
    m.text = r.text(MAX_CHAT_CHARS);
    if (!r.done() || kind > static_cast<uint8_t>(ChatKind::Server) || !isChatText(m.text)) return std::nullopt;
    m.kind = static_cast<ChatKind>(kind);
    // A player's line names a player; the server's names nobody.
    if (m.kind == ChatKind::Player ? !isValidPlayerName(m.from) : !m.from.empty()) return std::nullopt;
    return m;
}

// The player count has one byte, so at most 255 entries fit, and decodeRoster() accepts each id
// once.
std::vector<unsigned char> encodeRoster(const RosterMessage& m) {
    Writer w(MessageType::Roster);
    w.u8(m.maxPlayers).u8(static_cast<uint8_t>(m.players.size()));
    for (const RosterEntry& e : m.players) w.u8(e.id).u16(e.roundTripMs);
    return w.bytes;
}

AnimalMove animalMoveOf(const Animal& a) {
    AnimalMove m;
    m.x = quantisePosition(a.pos.x);
    m.y = quantisePosition(a.pos.y);
    m.z = quantisePosition(a.pos.z);
    m.heading = quantiseDegrees(a.heading);
    m.targetHeading = quantiseDegrees(a.targetHeading);
    // Clamped before the cast, which would wrap: a health of -3 goes out as 0, not 253. The death
    // angle is rounded to whole numbers and held to 0 to 255 in the same way.
    m.health = static_cast<uint8_t>(std::clamp<int>(a.health, 0, ANIMAL_FULL_HEALTH));
    m.flags = static_cast<uint8_t>((a.falling ? ANIMAL_FALLING : 0) | (a.dying ? ANIMAL_DYING : 0));
    m.deathAngle = static_cast<uint8_t>(std::clamp(std::lround(a.deathAngle), 0L, 255L));
    return m;
}

// Works on a copy, so fields a move doesn't carry keep their values and a rejected move changes
// nothing in a. Only a result that passes isValidAnimal is written back.
bool applyAnimalMove(const AnimalMove& m, Animal& a) {
    Animal moved = a;
    moved.pos = Vec3(positionOf(m.x), positionOf(m.y), positionOf(m.z));
    moved.heading = degreesOf(m.heading);
    moved.targetHeading = degreesOf(m.targetHeading);
    moved.health = static_cast<int16_t>(std::min<int>(m.health, ANIMAL_FULL_HEALTH));
    moved.falling = (m.flags & ANIMAL_FALLING) ? 1 : 0;
    moved.dying = (m.flags & ANIMAL_DYING) ? 1 : 0;
    moved.deathAngle = static_cast<float>(m.deathAngle);
    if (!isValidAnimal(moved)) return false;
    a = moved;
    return true;
}

std::vector<unsigned char> encodeHerdMoves(const std::vector<AnimalMove>& moves) {
    Writer w(MessageType::HerdMoves);
    w.u16(static_cast<uint16_t>(moves.size()));
    for (const AnimalMove& m : moves)
        w.i16(m.x).i16(m.y).i16(m.z).u16(m.heading).u16(m.targetHeading).u8(m.health).u8(m.flags).u8(m.deathAngle);
    return w.bytes;
}

std::optional<std::vector<AnimalMove>> decodeHerdMoves(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::HerdMoves);
    const uint16_t count = r.u16();
    // The exact length is checked before the vector is sized: 10 moves take 3 + 130 = 133 bytes,
    // and a count the bytes don't bear out makes no room for itself.
    if (!r.good() || count > MAX_LOADED_ANIMALS || r.left() != size_t(count) * ANIMAL_MOVE_BYTES) return std::nullopt;
    std::vector<AnimalMove> moves(count);
    for (AnimalMove& m : moves) {
        m.x = r.i16();
        m.y = r.i16();
        m.z = r.i16();
        m.heading = r.u16();
        m.targetHeading = r.u16();
        m.health = r.u8();
        m.flags = r.u8();
        m.deathAngle = r.u8();
        if (m.flags > (ANIMAL_FALLING | ANIMAL_DYING)) return std::nullopt;
    }
    if (!r.done()) return std::nullopt;
    return moves;
}

std::optional<RosterMessage> decodeRoster(const unsigned char* bytes, size_t length) {
    Reader r(bytes, length, MessageType::Roster);
    RosterMessage m;
    m.maxPlayers = r.u8();
    const uint8_t count = r.u8();
    if (!r.good() || r.left() != size_t(count) * ROSTER_ENTRY_BYTES) return std::nullopt;
    // One bit for each id a byte can hold. Id 70 is bit 6 of word 2, since 70 / 32 is 2 and 70 %
    // 32 is 6.
    unsigned seen[256 / 32] = {};
    for (uint8_t i = 0; i < count; ++i) {
        RosterEntry e;
        e.id = r.u8();
        e.roundTripMs = r.u16();
        // Each player once.
        if (seen[e.id / 32] & (1u << (e.id % 32))) return std::nullopt;
        seen[e.id / 32] |= 1u << (e.id % 32);
        m.players.push_back(e);
    }
    if (!r.done()) return std::nullopt;
    return m;
}

bool samePassword(const std::string& a, const std::string& b) {
    // Every byte of the longer one is looked at, whatever differs first.
    const size_t n = a.size() > b.size() ? a.size() : b.size();
    // The lengths go into the result because the shorter text is read as if padded with zeros:
    // without this, "ab" would equal "ab" followed by a zero byte.
    unsigned diff = static_cast<unsigned>(a.size() ^ b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        // Differences are only gathered, with no early return, so the number of steps depends on
        // the longer length and not on where the texts first differ.
        diff |= static_cast<unsigned>(ca ^ cb);
    }
    return diff == 0;
}

}  // namespace kw
