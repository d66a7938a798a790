// What the landscape renderer sees of the renderer that draws the world's
// blocks: it is told of changed cells and draws once per frame.
#pragma once

#include "Core/Vec.h"

namespace kw {

class IVoxelRenderer {
public:
    virtual ~IVoxelRenderer() = default;
    virtual void blockChanged(const BlockPos& pos) = 0;
    // One frame at the world's daylight level; true when the level differs
    // from the last frame's (held items must then be rebuilt).
    virtual bool draw(float daylight) = 0;
};

}  // namespace kw
