// A cell's burst as the world decides it: where it broke, the texture cell
// its particles show, the floor they fall to, and how they are spread. The
// spread is drawn from the world's random stream at the moment the cell
// breaks, so the stream (and with it every later animal and blast) goes the
// same way whether or not anyone draws the cloud.
#pragma once

#include <array>
#include <cstdint>

#include "Core/Random.h"
#include "Core/Vec.h"

namespace kw {

constexpr int32_t BURST_PARTICLES = 100;

struct BurstCloud {
    BlockPos cell;
    int32_t tile = 0;  // texture cell index (block value - 1 for a block)
    int32_t floorY = 0;
    // Per particle three offsets from the cell's corner, in hundredths of a
    // cell (1 .. 98), drawn in the order a, b, c.
    std::array<uint8_t, BURST_PARTICLES * 3> spread{};
};

inline BurstCloud drawBurstCloud(const BlockPos& cell, int32_t tile, int32_t floorY, GameRandom& random) {
    BurstCloud cloud;
    cloud.cell = cell;
    cloud.tile = tile;
    cloud.floorY = floorY;
    for (uint8_t& s : cloud.spread) s = static_cast<uint8_t>(random.next() % 98 + 1);
    return cloud;
}

}  // namespace kw
