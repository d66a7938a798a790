// Where the world model sends what its explosions do beyond the grid: the
// burst clouds of the cells they destroy (the landscape renderer draws them)
// and the news of each blast and each cleared cell, for the sound and the
// rails that lay on it (the scene keeps the rail set in step). Both are
// implemented a layer above.
#pragma once

#include <cstdint>

#include "Core/Vec.h"

namespace kw {

class IBurstSink {
public:
    virtual ~IBurstSink() = default;
    // tile: texture cell index (block value - 1 for a block).
    virtual void startExplosion(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY) = 0;
};

class IBlastWatcher {
public:
    virtual ~IBlastWatcher() = default;
    // An explosive went off at pos (to be heard); its own cell is cleared.
    virtual void blastWentOff(const BlockPos& pos) = 0;
    // The cell was cleared by an explosion; its entities are already gone
    // from the terrain (a rail lying on it among them).
    virtual void blockBlasted(const BlockPos& pos) = 0;
};

}  // namespace kw
