// Finding servers on the local network: a player sends a small query, and
// every server that hears it answers with its name, its players, whether it
// needs a password and its protocol version. Both are plain datagrams, not
// ENet's. The query is padded and the answer capped, so an answer is never
// more than three times the bytes of the query that asked for it (a server
// cannot be used to multiply traffic), and a server answers each sender at
// most a few times a second. Decoding is pure and takes exact lengths.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kw {

// A query is exactly this long: "KWQ1", the asker's nonce, eight zero bytes.
constexpr size_t DISCOVERY_QUERY_BYTES = 16;
// An answer is never longer.
constexpr size_t DISCOVERY_ANSWER_MAX_BYTES = 48;
// The server's name in an answer: printable characters, at most this many.
constexpr size_t DISCOVERY_NAME_CHARS = 32;

struct DiscoveryAnswer {
    uint32_t nonce = 0;  // the query's, so the asker can tell its own answers and time them
    uint16_t version = 0;
    uint8_t players = 0;
    uint8_t maxPlayers = 0;
    bool needsPassword = false;
    std::string name;
};

std::array<uint8_t, DISCOVERY_QUERY_BYTES> encodeDiscoveryQuery(uint32_t nonce);
// The nonce of a well-formed query; nothing for any other bytes.
std::optional<uint32_t> decodeDiscoveryQuery(const uint8_t* bytes, size_t length);

// The name is cut to DISCOVERY_NAME_CHARS, its unprintable characters replaced by '?'.
std::vector<uint8_t> encodeDiscoveryAnswer(const DiscoveryAnswer& answer);
std::optional<DiscoveryAnswer> decodeDiscoveryAnswer(const uint8_t* bytes, size_t length);

// How often a server answers: one sender at most ANSWERS_PER_SECOND times a
// second, everyone together at most ALL_ANSWERS_PER_SECOND (queries from
// forged addresses cannot turn it into a source of traffic). It remembers a
// bounded number of senders, so a flood from many addresses costs a fixed
// table, not memory that grows.
class DiscoveryLimiter {
public:
    static constexpr int32_t ANSWERS_PER_SECOND = 4;
    static constexpr int32_t ALL_ANSWERS_PER_SECOND = 64;
    static constexpr size_t SENDERS = 256;

    // Whether to answer the sender (its IPv4 address and port) at nowMs; counts the answer.
    bool allow(uint32_t address, uint16_t port, uint32_t nowMs);

private:
    struct Sender {
        uint64_t key = 0;
        uint32_t windowStart = 0;
        int32_t count = 0;
        bool used = false;
    };
    std::array<Sender, SENDERS> senders{};
    uint32_t allWindowStart = 0;
    int32_t allCount = 0;
    size_t next = 0;  // the slot a new sender takes when none is free or stale
};

}  // namespace kw
