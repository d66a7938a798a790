/*
 * Keeps no list of worlds: slotExists asks the disk anew each time, so two calls can differ when
 * files come or go in between. The searches step through slot numbers and stop at the first match,
 * while countWorlds probes all 64. parseSlotNumber turns a name back into its number without
 * touching the disk.
 */
#include "World/WorldSlots.h"

#include "Core/Files.h"

namespace kw {

std::string worldFileName(int32_t slot) { return "World" + std::to_string(slot) + ".dump"; }

int32_t parseSlotNumber(const std::string& name) {
    static const std::string PREFIX = "World";
    static const std::string SUFFIX = ".dump";
    // Equal length fails too: "World.dump" has no digits, and digits[0] below needs one.
    if (name.size() <= PREFIX.size() + SUFFIX.size()) return -1;
    if (name.compare(0, PREFIX.size(), PREFIX) != 0) return -1;
    if (name.compare(name.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) != 0) return -1;
    const std::string digits = name.substr(PREFIX.size(), name.size() - PREFIX.size() - SUFFIX.size());
    // At most two digits, no sign and no leading zero: exactly the names
    // worldFileName makes for 1..64.
    if (digits.size() > 2 || digits[0] == '0') return -1;
    int32_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    // Two digits reach 99 at most, so n cannot overflow; 65 to 99 fail here.
    return n <= MAX_WORLD_SLOTS ? n : -1;
}

// The range is not checked, so callers keep n within 1..64.
bool slotExists(int32_t n) { return fileExists(worldFileName(n).c_str()); }

int32_t countWorlds() {
    int32_t count = 0;
    for (int32_t n = 1; n <= MAX_WORLD_SLOTS; ++n) count += slotExists(n) ? 1 : 0;
    return count;
}

int32_t lowestFreeSlot() {
    for (int32_t n = 1; n <= MAX_WORLD_SLOTS; ++n)
        if (!slotExists(n)) return n;
    return -1;
}

int32_t firstFreeSlot() {
    const int32_t n = lowestFreeSlot();
    // With every slot taken, the result names an existing world; only lowestFreeSlot reports that
    // case.
    return n == -1 ? MAX_WORLD_SLOTS : n;
}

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
    // The search begins at the deleted slot itself, so its file must already be gone. With worlds
    // 2 and 5, deleting 5 gives 2; deleting 2 runs down to 0, then up to 5.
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
    // Only an empty directory changes the label; whether the selected slot exists is not checked.
    if (countWorlds() == 0) return "Empty";
    return "World" + std::to_string(selected);
}

}  // namespace kw
