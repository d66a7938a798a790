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

// A world that a generator made, as its generator and seed and the cells
// that changed since (with their values now), and a hash of the whole grid:
// far smaller than the grid, since the generators give the same world
// from the same seed.
std::vector<unsigned char> packGeneratedWorld(int32_t source, int32_t seed, const std::vector<uint32_t>& changedCells,
                                              const WorldSnapshot& world, int level = WORLD_PACK_LEVEL);

// Either kind. A generated world whose grid does not come out with its
// hash here sets `regenerated` false and gives nothing: the caller asks
// for the whole grid instead.
std::optional<WorldSnapshot> unpackWorld(const unsigned char* bytes, size_t length, bool* regenerated = nullptr);

// XXH3 (64 bits, no seed) of the grid's bytes: a join hashes the whole grid
// on the server's thread, and XXH3 takes a tenth of a millisecond for it.
uint64_t gridHash(const std::vector<uint8_t>& grid);

}  // namespace kw
