// What the landscape renderer sees of the renderer that draws the world's
// blocks: it is told of changed cells and draws once per frame.
#pragma once

#include "Framework/Vec.h"

namespace kw {

class IVoxelRenderer {
public:
    virtual ~IVoxelRenderer() = default;
    virtual void blockChanged(const BlockPos& pos) = 0;
    // True when the daylight changed in this frame (held items must be rebuilt).
    virtual bool draw() = 0;
};

}  // namespace kw
