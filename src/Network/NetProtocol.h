// The messages between a server and its players, as bytes. Every message
// starts with its type byte; numbers are little-endian; positions travel as
// 1/32 of a cell and headings as 1/65536 of a turn. Decoding takes a byte
// span with its length and is pure: anything malformed, unknown or too long
// comes back as nothing, and the caller drops the sender.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/ServerAddress.h"
#include "World/Animal.h"
#include "World/Entity.h"

namespace kw {

constexpr uint16_t PROTOCOL_VERSION = 4;
constexpr uint16_t DEFAULT_PORT = DEFAULT_SERVER_PORT;
constexpr int32_t DEFAULT_MAX_PLAYERS = 16;
constexpr int32_t MAX_PLAYERS_LIMIT = 255;
constexpr size_t MAX_NAME_CHARS = MAX_PLAYER_NAME_CHARS;
constexpr size_t MAX_PASSWORD_CHARS = 64;
// Nothing a peer may send is longer; a world travels in parts.
constexpr size_t MAX_MESSAGE_BYTES = 64 * 1024;
constexpr size_t WORLD_PART_BYTES = 32 * 1024;
// A cell carries at most this many entities (one per face).
constexpr size_t MAX_CELL_ENTITIES = 6;
// A chat line holds at most this many printable characters.
constexpr size_t MAX_CHAT_CHARS = 100;

// ENet channels: ordered and reliable for the world's changes, unreliable
// and sequenced for positions and the herd.
constexpr uint8_t CHANNEL_RELIABLE = 0;
constexpr uint8_t CHANNEL_MOVES = 1;
constexpr uint8_t CHANNEL_COUNT = 2;

enum class MessageType : uint8_t {
    // player to server
    Hello = 1,
    Edit = 2,
    Move = 3,
    NeedFullWorld = 4,  // the world made from its seed came out wrong here
    Say = 5,            // a chat line
    // server to player
    Welcome = 20,
    Refused = 21,
    WorldPart = 22,
    Cells = 23,
    Animals = 24,
    Players = 25,
    PlayerJoined = 26,
    PlayerLeft = 27,
    Daylight = 28,
    Burst = 29,
    Closing = 30,
    Placed = 31,
    Cart = 32,
    Chat = 33,       // a chat line, with who said it
    Roster = 34,     // who is on, with their round trips
    HerdMoves = 40,  // where the animals are, between whole herds
};

enum class Direction : uint8_t { ToServer, ToPlayer };

// The facts of one message: who sends it, on which channel, and how long
// it may be (the type byte included). A receiver checks these before any
// handler sees the bytes; a sender takes the channel from here.
struct MessageRule {
    MessageType type;
    Direction direction;
    uint8_t channel;
    bool reliable;
    uint32_t minBytes;
    uint32_t maxBytes;
    // To a player: may come before the world has, and is then passed by.
    bool beforePlay;
    // As the log names it ("malformed edit").
    const char* name;
};
// The rule of a type byte; nothing for a byte no message has.
const MessageRule* messageRule(uint8_t type);
// The rule of a message as sent (its first byte); nothing when it has none.
const MessageRule* ruleOf(const std::vector<unsigned char>& bytes);
// Whether the bytes may be a message of their type sent this way: known,
// from the right side and within its lengths.
const MessageRule* checkedRule(const unsigned char* bytes, size_t length, Direction direction);

// Why a server turns a player away or ends play; each has its line.
enum class RefuseReason : uint8_t {
    WrongPassword = 1,
    ServerFull = 2,
    NameInUse = 3,
    VersionMismatch = 4,
    BadName = 5,
    ServerClosed = 6,
    Kicked = 7,
    Banned = 8,
    NotAllowed = 9,
};
const char* refuseText(RefuseReason reason);
// The line a player's game shows when the server ends its play: the
// reason's line, and the operator's words after a kick ("Kicked: griefing").
std::string endText(RefuseReason reason, const std::string& why);

// Quantised values: positions in 1/32 of a cell, headings in 1/65536 of a turn.
int16_t quantisePosition(float v);
float positionOf(int16_t q);
uint16_t quantiseAngle(float radians);
float angleOf(uint16_t q);
// The cart's heading is kept in degrees: 0 .. 360 after the trip.
uint16_t quantiseDegrees(float degrees);
float degreesOf(uint16_t q);

struct HelloMessage {
    uint16_t version = PROTOCOL_VERSION;
    std::string name;
    std::string password;
};

enum class EditKind : uint8_t { Dig = 0, Put = 1, HitAnimal = 2 };

// A player's action: a dig or a put on face `face` of cell (x, y, z) with
// item `item` in hand, or a hit on animal `animal`.
struct EditMessage {
    uint32_t sequence = 0;
    EditKind kind = EditKind::Dig;
    int16_t x = 0, y = 0, z = 0;
    uint8_t face = 0;
    uint8_t item = 0;
    uint16_t animal = 0;
};

struct PlayerPose {
    uint8_t id = 0;
    int16_t x = 0, y = 0, z = 0;  // quantised
    uint16_t yaw = 0, pitch = 0;  // quantised
};

// Where the cart stands, quantised as positions are, and its heading.
struct CartPose {
    int16_t x = 0, y = 0, z = 0;
    uint16_t angle = 0;  // quantised degrees
};

struct MoveMessage {
    uint16_t sequence = 0;
    PlayerPose pose;      // id unused from a player
    bool riding = false;  // in the cart, which the player drives to `cart`
    CartPose cart;
};

// The cart as the server has it: whether it stands anywhere, and who rides it.
struct CartMessage {
    bool placed = false;
    bool ridden = false;
    uint8_t rider = 0;  // a player's id; the host is 0
    CartPose pose;
};

struct WelcomeMessage {
    uint8_t playerId = 0;
    uint32_t worldBytes = 0;  // the packed world that follows in parts
    std::string serverName;
};

struct WorldPartMessage {
    uint32_t offset = 0;
    std::vector<unsigned char> bytes;
};

// A cell as it now is: its value and every entity standing in it.
struct CellState {
    int16_t x = 0, y = 0, z = 0;
    uint8_t value = 0;
    std::vector<Entity> entities;  // at the cell; x, y, z are the cell's
};

struct BurstMessage {
    int16_t x = 0, y = 0, z = 0;
    uint8_t tile = 0;
    int16_t floorY = 0;
};

// A chat line: a player's, or the server's own ("Bob joined").
enum class ChatKind : uint8_t { Player = 0, Server = 1 };
struct ChatMessage {
    ChatKind kind = ChatKind::Player;
    std::string from;  // the player's name; empty for the server's lines
    std::string text;
};
// Printable ASCII, at most MAX_CHAT_CHARS, not empty.
bool isChatText(const std::string& text);

// Who is on: each player's id and round trip in milliseconds, the host's
// among them, and how many may be.
// Where one animal stands, looks and how it fares, between whole herds: a
// whole herd is 76 bytes an animal, this is 13. The n-th move is the n-th
// animal of the last whole herd.
struct AnimalMove {
    int16_t x = 0, y = 0, z = 0;              // quantised
    uint16_t heading = 0, targetHeading = 0;  // quantised degrees
    uint8_t health = 0;                       // 0..ANIMAL_FULL_HEALTH
    uint8_t flags = 0;                        // ANIMAL_FALLING, ANIMAL_DYING
    uint8_t deathAngle = 0;                   // whole degrees
};
constexpr uint8_t ANIMAL_FALLING = 1;
constexpr uint8_t ANIMAL_DYING = 2;
AnimalMove animalMoveOf(const Animal& a);
// a as the move has it; false (and a unchanged) when the animal so moved is
// not one the game can hold.
bool applyAnimalMove(const AnimalMove& m, Animal& a);

struct RosterEntry {
    uint8_t id = 0;
    uint16_t roundTripMs = 0;
};
struct RosterMessage {
    uint8_t maxPlayers = 0;
    std::vector<RosterEntry> players;
};

struct PlayerJoinedMessage {
    uint8_t id = 0;
    std::string name;
};

// --- encoders (one message each) ---
std::vector<unsigned char> encodeHello(const HelloMessage& m);
std::vector<unsigned char> encodeNeedFullWorld();
std::vector<unsigned char> encodeEdit(const EditMessage& m);
std::vector<unsigned char> encodeMove(const MoveMessage& m);
std::vector<unsigned char> encodeWelcome(const WelcomeMessage& m);
std::vector<unsigned char> encodeRefused(RefuseReason reason);
std::vector<unsigned char> encodeWorldPart(const WorldPartMessage& m);
std::vector<unsigned char> encodeCells(const std::vector<CellState>& cells);
// The herd as the animal files hold it (records of AnimalFiles.h).
std::vector<unsigned char> encodeAnimalsMessage(const std::vector<unsigned char>& records, uint16_t count);
std::vector<unsigned char> encodePlayers(const std::vector<PlayerPose>& players);
std::vector<unsigned char> encodePlayerJoined(const PlayerJoinedMessage& m);
std::vector<unsigned char> encodePlayerLeft(uint8_t id);
std::vector<unsigned char> encodeDaylight(float level);
std::vector<unsigned char> encodeBurst(const BurstMessage& m);
// why: the operator's words for a kick (1..100 chat characters), or none.
std::vector<unsigned char> encodeClosing(RefuseReason reason, const std::string& why = "");
// Where the server puts a player whose move it refused (the eye, quantised).
std::vector<unsigned char> encodePlaced(int16_t x, int16_t y, int16_t z);
std::vector<unsigned char> encodeCart(const CartMessage& m);
std::vector<unsigned char> encodeSay(const std::string& text);
std::vector<unsigned char> encodeChat(const ChatMessage& m);
std::vector<unsigned char> encodeRoster(const RosterMessage& m);
std::vector<unsigned char> encodeHerdMoves(const std::vector<AnimalMove>& moves);

// The type of a message, when it has one byte at least.
std::optional<MessageType> messageType(const unsigned char* bytes, size_t length);

// --- decoders: nothing when the bytes are not exactly one valid message ---
std::optional<HelloMessage> decodeHello(const unsigned char* bytes, size_t length);
std::optional<EditMessage> decodeEdit(const unsigned char* bytes, size_t length);
std::optional<MoveMessage> decodeMove(const unsigned char* bytes, size_t length);
std::optional<WelcomeMessage> decodeWelcome(const unsigned char* bytes, size_t length);
std::optional<RefuseReason> decodeRefused(const unsigned char* bytes, size_t length);
std::optional<WorldPartMessage> decodeWorldPart(const unsigned char* bytes, size_t length);
std::optional<std::vector<CellState>> decodeCells(const unsigned char* bytes, size_t length);
// The records, whole, of a herd message.
std::optional<std::vector<unsigned char>> decodeAnimalsMessage(const unsigned char* bytes, size_t length,
                                                               uint16_t& count);
std::optional<std::vector<PlayerPose>> decodePlayers(const unsigned char* bytes, size_t length);
std::optional<PlayerJoinedMessage> decodePlayerJoined(const unsigned char* bytes, size_t length);
std::optional<uint8_t> decodePlayerLeft(const unsigned char* bytes, size_t length);
std::optional<float> decodeDaylight(const unsigned char* bytes, size_t length);
std::optional<BurstMessage> decodeBurst(const unsigned char* bytes, size_t length);
// why, when given, gets the operator's words (empty when there are none).
std::optional<RefuseReason> decodeClosing(const unsigned char* bytes, size_t length, std::string* why = nullptr);
std::optional<std::array<int16_t, 3>> decodePlaced(const unsigned char* bytes, size_t length);
std::optional<CartMessage> decodeCart(const unsigned char* bytes, size_t length);
// Any text up to 255 bytes: whether it is a line the server forwards is the
// server's to say (and to tell the sender).
std::optional<std::string> decodeSay(const unsigned char* bytes, size_t length);
// Only lines a server may send: chat text, and a valid name for a player's.
std::optional<ChatMessage> decodeChat(const unsigned char* bytes, size_t length);
std::optional<RosterMessage> decodeRoster(const unsigned char* bytes, size_t length);
std::optional<std::vector<AnimalMove>> decodeHerdMoves(const unsigned char* bytes, size_t length);

// Equal in time that does not depend on where they differ.
bool samePassword(const std::string& a, const std::string& b);

}  // namespace kw
