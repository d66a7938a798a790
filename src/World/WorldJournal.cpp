#include "World/WorldJournal.h"

#include "World/JournalCells.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"

namespace kw {

std::string journalFileName(const std::string& worldFileName) { return worldFileName + JOURNAL_SUFFIX; }

JournalReplay replayJournal(const std::string& path, Terrain& terrain,
                            const std::function<void(const std::string&)>& report) {
    JournalReplay out;
    const JournalContents c = readJournalFile(path);
    if (!c.header) return out;
    out.skipped = c.damaged;
    if (c.damaged) report(std::to_string(c.damaged) + " damaged journal records skipped");
    for (size_t i = replayStart(c.records); i < c.records.size(); ++i) {
        const JournalRecord& r = c.records[i];
        if (!journalRecordFits(r)) {
            report("journal record " + std::to_string(i + 1) + " does not fit the world, skipped");
            ++out.skipped;
            continue;
        }
        if (r.kind == JournalKind::Cell) {
            setJournalCell(terrain, r.x, r.y, r.z, r.after, r.entitiesAfter);
            ++out.applied;
        } else if (r.kind == JournalKind::Animal) {
            out.animals.emplace_back(r.x, r.y, r.z);
        }
    }
    return out;
}

WorldJournal::WorldJournal(Terrain& terrain, const JournalLimits& limits_, std::function<uint64_t()> wallClockMs)
    : recorder(terrain), limits(limits_), wallClock(std::move(wallClockMs)) {}

bool WorldJournal::attach(const std::string& path, bool fresh) {
    writer = std::make_unique<JournalWriter>(path);
    // A world new to its slot owes nothing to a journal some other world left there.
    if (fresh) return writer->rewrite({});
    return writer->open();
}

void WorldJournal::append(const JournalRecord& record) {
    if (isAttached()) writer->append(record);
}

void WorldJournal::commit(const std::string& actor) {
    if (!recorder.hasChanges()) return;
    // Before the world owns a slot its changes go with its first save.
    for (const JournalRecord& r : recorder.commit(actor, wallClock())) append(r);
}

void WorldJournal::note(JournalKind kind, const BlockPos& cell, const std::string& actor) {
    if (!Terrain::inBounds(cell.x, cell.y, cell.z)) return;
    JournalRecord r;
    r.timeMs = wallClock();
    r.player = actor;
    r.kind = kind;
    r.x = static_cast<uint8_t>(cell.x);
    r.y = static_cast<uint8_t>(cell.y);
    r.z = static_cast<uint8_t>(cell.z);
    append(r);
}

void WorldJournal::saved() {
    // What changed up to the save is in the saved files: a record of it
    // still goes into the history, ahead of the mark.
    commit("");
    if (!isAttached()) return;
    JournalRecord mark;
    mark.kind = JournalKind::Save;
    mark.timeMs = wallClock();
    append(mark);
    writer->sync(mark.timeMs, 0, true);
    const JournalContents c = readJournalFile(writer->filePath());
    const std::vector<JournalRecord> kept = boundJournal(c.records, mark.timeMs, limits.maxAgeMs, limits.maxBytes);
    if (kept.size() != c.records.size() || c.damaged != 0 || c.trailingBytes != 0) writer->rewrite(kept);
}

std::vector<JournalRecord> WorldJournal::records(const JournalFilter& filter) {
    // What the grid changed since the last action is in the file first.
    commit("");
    if (!isAttached()) return {};
    return readJournalFileWhere(writer->filePath(), filter);
}

void WorldJournal::sync() {
    if (isAttached()) writer->sync(wallClock(), limits.syncEveryMs);
}

}  // namespace kw
