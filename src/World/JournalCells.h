// Between the edit journal's records and the grid: a cell's state read into
// a record's form, whether a record read from a file fits the world, and a
// cell set to the state a record holds (its after for a replay, its before
// for an undo).
#pragma once

#include <array>
#include <cstdint>

#include "World/EditJournal.h"

namespace kw {

class Terrain;

using JournalEntities = std::array<uint8_t, JOURNAL_CELL_ENTITIES>;

// The entities standing in the cell, each as type * 6 + face, in ascending order.
JournalEntities journalEntitiesAt(const Terrain& terrain, int32_t x, int32_t y, int32_t z);

// A cell record fits when its cell lies in the grid, both values are blocks
// the game has (the block table's), and its entities are known types on
// distinct faces with unused slots last. Other kinds fit when their cell does.
bool journalRecordFits(const JournalRecord& record);

// The cell becomes value with exactly these entities; the grid's observers
// hear of it as of any change.
void setJournalCell(Terrain& terrain, int32_t x, int32_t y, int32_t z, uint8_t value, const JournalEntities& entities);

}  // namespace kw
