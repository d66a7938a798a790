// A slot's world as its time-lapse shows it: the saved world read as play
// would load it (the grid and entity files, then the journal's records
// after the last save mark), the journal's changes in their order, the
// world taken back to the journal's first record, and one change applied
// forward. Nothing here writes a file: a time-lapse leaves the slot as it
// found it. A bounded journal starts at its oldest kept record; damaged
// records and records that do not fit the world are left out, a torn last
// record is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "World/EditJournal.h"

namespace kw {

class Terrain;

// The changes a time-lapse plays: cell, cart and animal records, in the
// journal's order (save marks carry no change).
std::vector<JournalRecord> timelapseChanges(const JournalContents& journal);
// Whether the journal at path holds a cell change a time-lapse could show;
// reads only as far as the first one.
bool journalHoldsChanges(const std::string& path);

// The saved world of the slot file into terrain (an empty one), without a
// word about skipped records and without writing anything.
void loadSavedWorld(const std::string& slotFileName, Terrain& terrain);

// Takes back every cell change, newest first: terrain then holds the world
// as it stood before the first of them.
void rewindChanges(Terrain& terrain, const std::vector<JournalRecord>& changes);
// Applies one change forward (a cell's after); other kinds leave the grid alone.
void applyChange(Terrain& terrain, const JournalRecord& change);

}  // namespace kw
