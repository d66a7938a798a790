// Arbitrary bytes as a datagram of the local network's discovery, read as a
// query and as an answer. What reads as an answer encodes to the same bytes,
// and no answer is longer than its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Network/Discovery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto nonce = kw::decodeDiscoveryQuery(data, size)) {
        const auto again = kw::encodeDiscoveryQuery(*nonce);
        if (size != again.size() || std::memcmp(again.data(), data, size) != 0) std::abort();
    }
    if (const auto answer = kw::decodeDiscoveryAnswer(data, size)) {
        const std::vector<uint8_t> again = kw::encodeDiscoveryAnswer(*answer);
        if (again.size() > kw::DISCOVERY_ANSWER_MAX_BYTES) std::abort();
        if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    }
    return 0;
}
