// Stepping through the numbered world slots (1..64) of the working
// directory: the neighbours of a selection, the selection after a delete
// and the label shown for it. A slot exists when its world file does;
// nothing here reads a world.
#pragma once

#include <cstdint>
#include <string>

namespace kw {

// The nearest existing slot below `selected`; `selected` when there is none.
int32_t previousExistingSlot(int32_t selected);
// The nearest existing slot above `selected` (up to 64); `selected` when there is none.
int32_t nextExistingSlot(int32_t selected);
// After `deleted` was removed: the nearest existing slot below it, else the
// lowest existing one; 65 when none is left.
int32_t slotAfterDeletion(int32_t deleted);
// "World%d" with the selection while any world exists, else "Empty".
std::string slotLabel(int32_t selected);

}  // namespace kw
