/*
 * Turns a slot's journal into changes that can be played back and forth over a terrain. The saved
 * world is loaded first, rewound with the filtered list, and then given the same records one by
 * one in list order. Each cell record carries its full state before and after, so both directions
 * need only the record itself.
 */
#include "World/TimelapseHistory.h"

#include <fstream>

#include "World/JournalCells.h"
#include "World/Terrain.h"
#include "World/WorldJournal.h"

namespace kw {

namespace {

bool isChange(const JournalRecord& r) { return r.kind != JournalKind::Save && journalRecordFits(r); }

}  // namespace

std::vector<JournalRecord> timelapseChanges(const JournalContents& journal) {
    std::vector<JournalRecord> out;
    for (const JournalRecord& r : journal.records)
        if (isChange(r)) out.push_back(r);
    return out;
}

bool journalHoldsChanges(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<uint8_t, JOURNAL_HEADER_BYTES> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()) || header != journalHeader()) return false;
    std::array<uint8_t, JOURNAL_RECORD_BYTES> bytes{};
    while (in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
        const std::optional<JournalRecord> r = decodeJournalRecord(bytes.data());
        if (r && r->kind == JournalKind::Cell && isChange(*r)) return true;
    }
    return false;
}

void loadSavedWorld(const std::string& slotFileName, Terrain& terrain) {
    terrain.loadBlocks(slotFileName);
    // Must precede the replay, since loading the entity files replaces the whole list.
    terrain.loadEntities(slotFileName);
    replayJournal(journalFileName(slotFileName), terrain, [](const std::string&) {});
}

void rewindChanges(Terrain& terrain, const std::vector<JournalRecord>& changes) {
    // If a cell went 1, 2, 3, newest first writes 2 and then 1; oldest first would end on 2.
    for (auto r = changes.rbegin(); r != changes.rend(); ++r)
        if (r->kind == JournalKind::Cell) setJournalCell(terrain, r->x, r->y, r->z, r->before, r->entitiesBefore);
}

void applyChange(Terrain& terrain, const JournalRecord& change) {
    if (change.kind == JournalKind::Cell)
        setJournalCell(terrain, change.x, change.y, change.z, change.after, change.entitiesAfter);
}

}  // namespace kw
