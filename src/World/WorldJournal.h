// A world's edit journal as the simulation keeps it: the recorder watching
// the grid, the file beside the slot's files once the world owns a slot,
// the save marks and the bounds. Loading a slot replays the records after
// its last save mark before anything watches the grid. The wall clock comes
// in as a function, so the simulation itself reads no clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Vec.h"
#include "World/EditJournal.h"
#include "World/JournalRecorder.h"

namespace kw {

class Terrain;

struct JournalLimits {
    uint64_t maxAgeMs = uint64_t(14) * 24 * 60 * 60 * 1000;
    size_t maxBytes = size_t(64) * 1024 * 1024;
    // How long an appended record may wait for fdatasync (a power cut's loss).
    uint64_t syncEveryMs = 1000;
};

// The journal file of a world's slot file ("World3.dump" -> "World3.dump.journal").
std::string journalFileName(const std::string& worldFileName);

struct JournalReplay {
    size_t applied = 0;             // cell records replayed
    size_t skipped = 0;             // records that do not fit the world, and damaged ones
    std::vector<BlockPos> animals;  // where animals were put down after the save
};

// Replays onto the grid the records after the last save mark of the
// journal at path; each skipped record is said through report.
JournalReplay replayJournal(const std::string& path, Terrain& terrain,
                            const std::function<void(const std::string&)>& report);

class WorldJournal {
public:
    WorldJournal(Terrain& terrain, const JournalLimits& limits, std::function<uint64_t()> wallClockMs);

    // Appends to the journal at path from now on (once the world owns a
    // slot); fresh: the world is new to the slot, and any journal there is
    // dropped. False when the file cannot be opened.
    bool attach(const std::string& path, bool fresh);
    bool isAttached() const { return writer && writer->isOpen(); }
    // The cells changed since the last commit, in actor's name ("" the server's).
    void commit(const std::string& actor);
    // A cart or an animal put at the cell.
    void note(JournalKind kind, const BlockPos& cell, const std::string& actor);
    // The world was saved whole: a save mark, then the journal bounded.
    void saved();
    // Syncs when the last sync is a second old.
    void sync();
    // The file's syncs so far (none before it is attached).
    uint64_t syncCount() const { return writer ? writer->syncCount() : 0; }
    // The records the file holds now that the filter lets through, oldest
    // first (none before it is attached).
    std::vector<JournalRecord> records(const JournalFilter& filter);
    uint64_t nowMs() const { return wallClock(); }

private:
    void append(const JournalRecord& record);

    JournalRecorder recorder;
    JournalLimits limits;
    std::function<uint64_t()> wallClock;
    std::unique_ptr<JournalWriter> writer;
};

}  // namespace kw
