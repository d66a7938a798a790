// Told of a cell just before its value or its entities change through the
// grid's notifying calls (changeBlock, addEntity, removeEntitiesAt), so that
// what the cell held can still be read. The silent writes of generators and
// loaders are not told.
#pragma once

#include <cstdint>

namespace kw {

class ICellChangeWatcher {
public:
    virtual ~ICellChangeWatcher() = default;
    virtual void beforeCellChange(int32_t x, int32_t y, int32_t z) = 0;
};

}  // namespace kw
