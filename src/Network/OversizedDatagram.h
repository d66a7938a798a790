// Whether a datagram as ENet sends it announces a message longer than a
// limit. ENet refuses the fragments of such a message without a word, so a
// peer that sends one would stall our reliable messages forever; reading
// the announced lengths lets us end the connection instead. Only the
// commands' headers are read, every length checked against the datagram.
#pragma once

#include <cstddef>

namespace kw {

bool announcesLongerThan(const unsigned char* datagram, size_t length, size_t limit);

}  // namespace kw
