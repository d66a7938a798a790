// What a server reads from a player: any bytes at all. Every message that
// decodes must encode back to exactly the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Network/NetProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto hello = kw::decodeHello(data, size)) {
        if (kw::encodeHello(*hello) != std::vector<unsigned char>(data, data + size)) std::abort();
        (void)kw::isValidPlayerName(hello->name);
        (void)kw::samePassword(hello->password, "secret");
    }
    if (auto edit = kw::decodeEdit(data, size)) {
        if (kw::encodeEdit(*edit) != std::vector<unsigned char>(data, data + size)) std::abort();
    }
    if (auto move = kw::decodeMove(data, size)) {
        if (kw::encodeMove(*move) != std::vector<unsigned char>(data, data + size)) std::abort();
    }
    return 0;
}
