// Keeps the world being played on disk: decides whether, when and into
// which numbered slot it is written, and writes it (side files first, the
// grid file last, since the grid file's presence is what makes a slot).
//
// A world loaded from slot n is written back to slot n whenever it is
// saved. A new world is written only once something in it changed (a cell
// or an entity, learned by observing the terrain); it then takes its
// wished-for slot if that is still free, else the lowest free one, and owns
// that slot from then on. A world never takes a slot that is in use: with
// all 64 taken, a new world is not written and "World not saved: all 64
// world slots are in use." is printed. Besides the save when play ends,
// tick() saves every 5 minutes while something has changed since the last
// save.
//
// The keeper does not read worlds, choose when play ends or know the
// animals: their writer comes in as an AnimalSaver (empty: no animals). It
// registers with no one; the scene adds it as an observer of the terrain
// (by address: it must not move afterwards) and it must live as long as
// that terrain notifies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Core/Observer.h"
#include "Core/Vec.h"

namespace kw {

class Terrain;

// Writes the animals' files of the world named by the argument; false when
// a file could not be written.
using AnimalSaver = std::function<bool(const std::string& worldName)>;

constexpr uint32_t AUTOSAVE_INTERVAL_MS = 5 * 60 * 1000;
inline constexpr const char* SLOTS_FULL_MESSAGE = "World not saved: all 64 world slots are in use.\n";
// Every failed save prints one line: this, then the reason.
inline constexpr const char* NOT_SAVED_PREFIX = "World not saved: ";

enum class SaveOutcome {
    Saved,
    NothingChanged,  // a new world nobody has touched
    SlotsFull,       // a new world with no free slot left
    WriteFailed,     // a file could not be written; the next save tries again
};

class WorldKeeper : public Observer<BlockPos> {
public:
    // The world loaded from slot `slot` (1..64); `now` starts the autosave
    // clock. Any other number (a file that is no slot) makes a new world
    // that takes the lowest free slot once changed.
    static WorldKeeper forSlot(int32_t slot, uint32_t now);
    // A new world that would like slot `worldIndex` (its number when it was made).
    static WorldKeeper forNewWorld(int32_t worldIndex, uint32_t now);

    // A cell or an entity of the terrain changed.
    void notify(const BlockPos& cell) override;

    // Writes the world now if it may be written (see above): the entity
    // files, the spawn cell (from the camera position), the animals, then
    // the grid. A save that fails (no free slot, a file that cannot be
    // written) prints its failure line on standard output and keeps the
    // change pending.
    SaveOutcome saveNow(const Terrain& terrain, const Vec3& cameraPos, const AnimalSaver& animals, uint32_t now);
    // Autosave: saves when AUTOSAVE_INTERVAL_MS have passed since the last
    // save attempt (or the start) and something changed since the last save.
    // Returns whether a save was attempted.
    bool tick(uint32_t now, const Terrain& terrain, const Vec3& cameraPos, const AnimalSaver& animals);

    // The slot the world is written to; -1 while a new world owns none.
    int32_t ownedSlot() const { return slot; }
    // Something changed since the last successful save.
    bool hasUnsavedChanges() const { return changed; }
    // Where the failure lines go instead of standard output (a server's log).
    void setReport(std::function<void(const std::string&)> to) { report = std::move(to); }
    // A new world is worth writing from now on, changed or not.
    void markChanged() { changed = true; }
    // The line the last save attempt printed when it failed ("World not
    // saved: " and the reason, no newline); empty when it did not fail.
    const std::string& failureMessage() const { return failure; }

private:
    WorldKeeper(int32_t ownedSlot, int32_t wishedSlot, uint32_t now);
    // A failure line, to the report or standard output.
    void say(const std::string& line) const;
    // The owned slot, or a free one claimed now; -1 when all are in use.
    int32_t targetSlot() const;

    int32_t slot;
    int32_t wishedSlot;
    bool changed = false;
    uint32_t lastSaveAttempt;
    std::string failure;
    std::function<void(const std::string&)> report;
};

}  // namespace kw
