// Turns the grid's changes into edit journal records. It watches the grid:
// before a cell first changes it keeps what the cell held; at commit it
// writes one record for each such cell that now holds something else, in
// the order the cells first changed, in the name of whoever acted. A dig
// that takes a door gives two records, a blast one per cell it cleared, and
// a change undone before the commit none.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "Core/Vec.h"
#include "World/EditJournal.h"
#include "World/ICellChangeWatcher.h"
#include "World/JournalCells.h"

namespace kw {

class Terrain;

class JournalRecorder : public ICellChangeWatcher {
public:
    // Watches terrain from now on, until it is destroyed.
    explicit JournalRecorder(Terrain& terrain);
    ~JournalRecorder() override;
    JournalRecorder(const JournalRecorder&) = delete;
    JournalRecorder& operator=(const JournalRecorder&) = delete;

    void beforeCellChange(int32_t x, int32_t y, int32_t z) override;
    // The records of the cells changed since the last commit; player is
    // empty for the server's own changes.
    std::vector<JournalRecord> commit(const std::string& player, uint64_t timeMs);
    bool hasChanges() const { return !touched.empty(); }

private:
    struct Before {
        BlockPos pos;
        uint8_t value;
        JournalEntities entities;
    };
    Terrain& terrain;
    std::vector<Before> touched;
    std::unordered_set<size_t> seen;
};

}  // namespace kw
