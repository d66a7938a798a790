/*
 * Walks the ENet commands packed in one raw datagram and compares the total length each fragment
 * announces with the limit. It stops with false at the first thing it cannot follow, so true means
 * a complete fragment header did exceed the limit.
 */
#include "Network/OversizedDatagram.h"

#include <enet/enet.h>

#include <cstring>

namespace kw {

bool announcesLongerThan(const unsigned char* datagram, size_t length, size_t limit) {
    if (!datagram || length < 2) return false;
    uint16_t peerField = 0;
    // Copied out because the buffer need not be aligned for a 16-bit read.
    std::memcpy(&peerField, datagram, 2);
    const uint16_t flags = ENET_NET_TO_HOST_16(peerField);
    // A compressed datagram: we set no compressor, and ENet drops it anyway.
    if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return false;
    // Without the sent-time flag the header ends after the two-byte peer field, so the first
    // command starts there.
    size_t at = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : 2;
    while (at + sizeof(ENetProtocolCommandHeader) <= length) {
        const uint8_t command = datagram[at] & ENET_PROTOCOL_COMMAND_MASK;
        if (command == ENET_PROTOCOL_COMMAND_NONE || command >= ENET_PROTOCOL_COMMAND_COUNT) return false;
        const size_t size = enet_protocol_command_size(command);
        if (size == 0 || at + size > length) return false;
        ENetProtocol c;
        std::memcpy(&c, datagram + at, size);
        at += size;
        switch (command) {
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
                if (ENET_NET_TO_HOST_32(c.sendFragment.totalLength) > limit) return true;
                // Skips the payload; a length that runs past the datagram ends the loop.
                at += ENET_NET_TO_HOST_16(c.sendFragment.dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE: at += ENET_NET_TO_HOST_16(c.sendReliable.dataLength); break;
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE: at += ENET_NET_TO_HOST_16(c.sendUnreliable.dataLength); break;
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED: at += ENET_NET_TO_HOST_16(c.sendUnsequenced.dataLength); break;
            default: break;
        }
    }
    return false;
}

}  // namespace kw
