#include "World/WorldKeeper.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Core/Files.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

// "could not write <what> (<the system's reason>)", from errno as the failed write left it.
std::string writeFailure(const std::string& what) {
    return "could not write " + what + " (" + std::strerror(errno) + ")";
}

}  // namespace

WorldKeeper WorldKeeper::forSlot(int32_t slot, uint32_t now) {
    if (slot < 1 || slot > MAX_WORLD_SLOTS) return WorldKeeper(-1, -1, now);
    return WorldKeeper(slot, slot, now);
}

WorldKeeper WorldKeeper::forNewWorld(int32_t worldIndex, uint32_t now) { return WorldKeeper(-1, worldIndex, now); }

WorldKeeper::WorldKeeper(int32_t ownedSlot, int32_t wished, uint32_t now)
    : slot(ownedSlot), wishedSlot(wished), lastSaveAttempt(now) {}

void WorldKeeper::notify(const BlockPos&) { changed = true; }

int32_t WorldKeeper::targetSlot() const {
    if (slot != -1) return slot;
    if (wishedSlot >= 1 && wishedSlot <= MAX_WORLD_SLOTS && !slotExists(wishedSlot)) return wishedSlot;
    return lowestFreeSlot();
}

void WorldKeeper::say(const std::string& line) const {
    if (report) {
        report(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

SaveOutcome WorldKeeper::saveNow(const Terrain& terrain, const Vec3& cameraPos, const AnimalSaver& animals,
                                 uint32_t now) {
    lastSaveAttempt = now;
    failure.clear();
    if (slot == -1 && !changed) return SaveOutcome::NothingChanged;
    const int32_t target = targetSlot();
    if (target == -1) {
        failure = SLOTS_FULL_MESSAGE;
        failure.pop_back();
        say(failure);
        return SaveOutcome::SlotsFull;
    }
    const std::string name = worldFileName(target);
    // A free slot may still hold side files of a world whose deletion was
    // cut short; they must not join this world (animal files in particular,
    // which are not written while the animals are switched off).
    if (slot == -1) deleteWorld(name);

    // The first failure is the one reported; the others are tried anyway.
    std::string reason;
    if (!terrain.saveEntities(name)) reason = writeFailure(name + "'s entities");
    if (!saveSpawnPos(name, cameraPos) && reason.empty()) reason = writeFailure(name + "'s spawn position");
    if (animals && !animals(name) && reason.empty()) reason = writeFailure(name + "'s animals");
    // Last: until the grid file is there, the slot stays free. It is written
    // even when a side file failed, so that cell changes are not lost; the
    // unsaved flag stays up and the next save tries again.
    if (terrain.saveBlocks(name)) {
        slot = target;
    } else {
        reason = writeFailure(name);
    }
    if (!reason.empty()) {
        failure = NOT_SAVED_PREFIX + reason;
        say(failure);
        return SaveOutcome::WriteFailed;
    }
    changed = false;
    return SaveOutcome::Saved;
}

bool WorldKeeper::tick(uint32_t now, const Terrain& terrain, const Vec3& cameraPos, const AnimalSaver& animals) {
    if (!changed || now - lastSaveAttempt < AUTOSAVE_INTERVAL_MS) return false;
    saveNow(terrain, cameraPos, animals, now);
    return true;
}

}  // namespace kw
