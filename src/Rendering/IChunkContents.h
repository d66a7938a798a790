// What the chunk pass draws besides a chunk's blocks: the moving things
// standing in it (the animals), once the blocks of every chunk in view are
// drawn. Implemented by a layer above rendering.
#pragma once

#include <cstdint>

namespace kw {

class IChunkContents {
public:
    virtual ~IChunkContents() = default;
    // Draws what stands in chunk (i, j), 16i <= x < 16i + 16 and
    // 16j <= z < 16j + 16, with the world's texture map bound, lit by the
    // daylight level.
    virtual void drawChunk(int32_t i, int32_t j, float daylight) = 0;
};

}  // namespace kw
