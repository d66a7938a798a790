// A world packed for the wire: the snapshot's parts one after the other,
// compressed with zstd. Unpacking is outside input: it checks every length
// and refuses anything that is not exactly one whole world.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "World/WorldSnapshot.h"

namespace kw {

// zstd's level for a world: 3 packs a noise world to about 260 kB in tens of
// milliseconds; higher levels save little and cost a join much more.
constexpr int WORLD_PACK_LEVEL = 3;
// A packed world is never larger than this (a grid of random values
// compresses to little less than its 4 MiB).
constexpr size_t MAX_PACKED_WORLD_BYTES = 8u << 20;

std::vector<unsigned char> packWorld(const WorldSnapshot& world, int level = WORLD_PACK_LEVEL);
std::optional<WorldSnapshot> unpackWorld(const unsigned char* bytes, size_t length);

}  // namespace kw
