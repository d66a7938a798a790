// Reading the edit journal back for an operator: a cell's history, and the
// plan that takes back what one player did lately. Undo works newest first
// and only on cells that still hold what the player left there: where
// someone else changed a cell since, that cell is left as it is and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Vec.h"
#include "World/EditJournal.h"
#include "World/JournalCells.h"

namespace kw {

class Terrain;

// The last `count` changes of the cell, newest first.
std::vector<JournalRecord> cellHistory(const std::vector<JournalRecord>& records, int32_t x, int32_t y, int32_t z,
                                       size_t count);

struct CellRestore {
    BlockPos pos;
    uint8_t value = 0;
    JournalEntities entities{};
};

struct UndoPlan {
    std::vector<CellRestore> restores;  // what each cell goes back to
    size_t restored = 0;                // cells taken back
    size_t left = 0;                    // cells someone changed since, left alone
};

// What undoing player's changes at or after sinceMs means for the grid as
// it is now. Names compare regardless of case, as the server admits them.
UndoPlan planUndo(const std::vector<JournalRecord>& records, const Terrain& terrain, const std::string& player,
                  uint64_t sinceMs);

}  // namespace kw
