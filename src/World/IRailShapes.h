// What entity batches need of the rails: the texture cell of the rail lying
// on a block. The rail manager implements it.
#pragma once

#include "Core/Vec.h"

namespace kw {

class IRailShapes {
public:
    virtual ~IRailShapes() = default;
    // Row and column of the texture cell drawn for the rail on block pos.
    virtual void railCell(const BlockPos& pos, int32_t& row, int32_t& column) const = 0;
};

}  // namespace kw
