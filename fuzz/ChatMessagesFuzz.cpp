// The chat on both sides: any bytes as a player's line and as a server's,
// each checked against the message table, and whatever decodes is within
// the line's limits and comes back the same when encoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Network/NetProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    const kw::MessageRule* toServer = kw::checkedRule(data, size, kw::Direction::ToServer);
    const kw::MessageRule* toPlayer = kw::checkedRule(data, size, kw::Direction::ToPlayer);
    if (toServer && toPlayer) std::abort();  // no message goes both ways
    if (auto said = kw::decodeSay(data, size)) {
        if (!toServer || toServer->type != kw::MessageType::Say) std::abort();
        if (said->size() > 255 || kw::encodeSay(*said) != bytes) std::abort();
    }
    if (auto chat = kw::decodeChat(data, size)) {
        if (!toPlayer || toPlayer->type != kw::MessageType::Chat) std::abort();
        if (!kw::isChatText(chat->text) || chat->text.size() > kw::MAX_CHAT_CHARS) std::abort();
        if ((chat->kind == kw::ChatKind::Server) != chat->from.empty()) std::abort();
        if (kw::encodeChat(*chat) != bytes) std::abort();
    }
    if (auto roster = kw::decodeRoster(data, size)) {
        if (!toPlayer || toPlayer->type != kw::MessageType::Roster) std::abort();
        if (kw::encodeRoster(*roster) != bytes) std::abort();
    }
    return 0;
}
