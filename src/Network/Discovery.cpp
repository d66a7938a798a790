/*
 * Builds and reads the two datagrams of server discovery and limits how often queries are
 * answered. Numbers are laid out lowest byte first, whatever the machine's own order. The decoders
 * check the length before they read a byte, and they accept what the encoders produce, so a change
 * to one side needs the other changed too. DiscoveryLimiter keeps its own state, apart from the
 * encoding.
 */
#include "Network/Discovery.h"

#include <algorithm>
#include <cstring>

namespace kw {

namespace {

constexpr uint8_t QUERY_MAGIC[4] = {'K', 'W', 'Q', '1'};
constexpr uint8_t ANSWER_MAGIC[4] = {'K', 'W', 'A', '1'};
// Magic, nonce, version, players, maximum, flags, name length.
constexpr size_t ANSWER_HEAD_BYTES = 4 + 4 + 2 + 1 + 1 + 1 + 1;
// At most 14 + 32 = 46 bytes, within the cap of 48, which is itself 3 * 16.
static_assert(ANSWER_HEAD_BYTES + DISCOVERY_NAME_CHARS <= DISCOVERY_ANSWER_MAX_BYTES, "the answer fits its cap");
static_assert(DISCOVERY_ANSWER_MAX_BYTES <= 3 * DISCOVERY_QUERY_BYTES, "an answer is at most three queries long");
constexpr uint8_t FLAG_PASSWORD = 1;

void putU32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t getU32(const uint8_t* in) {
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}
bool printable(uint8_t ch) { return ch >= 0x20 && ch <= 0x7E; }

}  // namespace

std::array<uint8_t, DISCOVERY_QUERY_BYTES> encodeDiscoveryQuery(uint32_t nonce) {
    std::array<uint8_t, DISCOVERY_QUERY_BYTES> out{};
    std::memcpy(out.data(), QUERY_MAGIC, 4);
    putU32(out.data() + 4, nonce);
    return out;
}

std::optional<uint32_t> decodeDiscoveryQuery(const uint8_t* bytes, size_t length) {
    if (length != DISCOVERY_QUERY_BYTES || std::memcmp(bytes, QUERY_MAGIC, 4) != 0) return std::nullopt;
    for (size_t i = 8; i < DISCOVERY_QUERY_BYTES; ++i)
        if (bytes[i] != 0) return std::nullopt;
    return getU32(bytes + 4);
}

std::vector<uint8_t> encodeDiscoveryAnswer(const DiscoveryAnswer& a) {
    const size_t nameLength = std::min(a.name.size(), DISCOVERY_NAME_CHARS);
    std::vector<uint8_t> out(ANSWER_HEAD_BYTES + nameLength);
    std::memcpy(out.data(), ANSWER_MAGIC, 4);
    putU32(out.data() + 4, a.nonce);
    out[8] = static_cast<uint8_t>(a.version);
    out[9] = static_cast<uint8_t>(a.version >> 8);
    out[10] = a.players;
    out[11] = a.maxPlayers;
    out[12] = a.needsPassword ? FLAG_PASSWORD : 0;
    out[13] = static_cast<uint8_t>(nameLength);
    for (size_t i = 0; i < nameLength; ++i) {
        const auto ch = static_cast<uint8_t>(a.name[i]);
        out[ANSWER_HEAD_BYTES + i] = printable(ch) ? ch : uint8_t('?');
    }
    return out;
}

std::optional<DiscoveryAnswer> decodeDiscoveryAnswer(const uint8_t* bytes, size_t length) {
    if (length < ANSWER_HEAD_BYTES || length > DISCOVERY_ANSWER_MAX_BYTES) return std::nullopt;
    if (std::memcmp(bytes, ANSWER_MAGIC, 4) != 0) return std::nullopt;
    const size_t nameLength = bytes[13];
    // The stated name length must account for every byte received: a 5-byte name needs a datagram
    // of exactly 19 bytes. This also keeps the name loop below inside the buffer.
    if (nameLength > DISCOVERY_NAME_CHARS || ANSWER_HEAD_BYTES + nameLength != length) return std::nullopt;
    if ((bytes[12] & ~FLAG_PASSWORD) != 0) return std::nullopt;
    DiscoveryAnswer a;
    a.nonce = getU32(bytes + 4);
    a.version = static_cast<uint16_t>(bytes[8] | bytes[9] << 8);
    a.players = bytes[10];
    a.maxPlayers = bytes[11];
    a.needsPassword = (bytes[12] & FLAG_PASSWORD) != 0;
    for (size_t i = 0; i < nameLength; ++i) {
        const uint8_t ch = bytes[ANSWER_HEAD_BYTES + i];
        if (!printable(ch)) return std::nullopt;
        a.name += static_cast<char>(ch);
    }
    return a;
}

bool DiscoveryLimiter::allow(uint32_t address, uint16_t port, uint32_t nowMs) {
    // Address and port together take 48 bits, so different senders cannot share a key.
    const uint64_t key = uint64_t(address) << 16 | port;
    Sender* slot = nullptr;
    for (Sender& s : senders) {
        if (s.used && s.key == key) {
            slot = &s;
            break;
        }
    }
    if (!slot) {
        // A free slot, or one whose second has long passed; else the next in turn.
        for (Sender& s : senders) {
            // Unsigned subtraction stays right when the millisecond clock wraps: from 4294967196
            // to 100 is 200.
            if (!s.used || nowMs - s.windowStart >= 1000) {
                slot = &s;
                break;
            }
        }
        if (!slot) {
            // Taking over a slot still in use drops that sender's count; the limit over all
            // senders still applies.
            slot = &senders[next];
            next = (next + 1) % SENDERS;
        }
        *slot = Sender{key, nowMs, 0, true};
    }
    if (nowMs - slot->windowStart >= 1000) {
        slot->windowStart = nowMs;
        slot->count = 0;
    }
    if (nowMs - allWindowStart >= 1000) {
        allWindowStart = nowMs;
        allCount = 0;
    }
    // Refusals are not counted and do not extend the window: a fifth query within the second is
    // refused, and one that comes 1000 ms or more after the window began starts a new count.
    if (slot->count >= ANSWERS_PER_SECOND || allCount >= ALL_ANSWERS_PER_SECOND) return false;
    ++slot->count;
    ++allCount;
    return true;
}

}  // namespace kw
