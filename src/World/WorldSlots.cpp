#include "States/WorldSlots.h"

#include "Framework/Files.h"
#include "World/WorldFiles.h"

namespace kw {

namespace {
bool slotExists(int32_t n) { return fileExists(worldFileName(n).c_str()); }
}  // namespace

int32_t previousExistingSlot(int32_t selected) {
    for (int32_t n = selected - 1; n >= 1; --n)
        if (slotExists(n)) return n;
    return selected;
}

int32_t nextExistingSlot(int32_t selected) {
    for (int32_t n = selected + 1; n <= MAX_WORLD_SLOTS; ++n)
        if (slotExists(n)) return n;
    return selected;
}

int32_t slotAfterDeletion(int32_t deleted) {
    int32_t n = deleted;
    while (n > 0 && !slotExists(n)) --n;
    if (n == 0) {
        // Slot numbers start at 1: a stray "World0.dump" is no slot.
        n = 1;
        while (n <= MAX_WORLD_SLOTS && !slotExists(n)) ++n;
    }
    return n;
}

std::string slotLabel(int32_t selected) {
    if (countWorlds() == 0) return "Empty";
    return "World" + std::to_string(selected);
}

}  // namespace kw
