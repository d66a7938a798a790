// The numbered world slots of the working directory: slot n (1..64) is the
// world whose grid file "World<n>.dump" exists. Naming, counting, finding a
// free slot and stepping between the existing ones all live here; nothing
// here reads a world (the formats are WorldFiles').
#pragma once

#include <cstdint>
#include <string>

namespace kw {

constexpr int32_t MAX_WORLD_SLOTS = 64;

// "World%d.dump" for slot n.
std::string worldFileName(int32_t slot);
// The slot n in 1..64 whose worldFileName is exactly `name`; -1 for any
// other name ("World07.dump", "World65.dump", "World3.dump.tmp", a path).
int32_t parseSlotNumber(const std::string& name);
// The grid file of slot n exists (anything standing under its name counts).
bool slotExists(int32_t n);
// Slots 1..64 that exist.
int32_t countWorlds();
// The lowest slot 1..64 that does not exist; -1 when all do.
int32_t lowestFreeSlot();
// The number a new world gets: the lowest free slot, 64 when all exist.
int32_t firstFreeSlot();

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
