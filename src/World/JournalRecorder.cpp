/*
 * Notes the first state of each changed cell and compares it at commit with what the grid holds by
 * then. A cell that went from 3 to 5 and back to 3 gives no record.
 */
#include "World/JournalRecorder.h"

#include "World/Terrain.h"

namespace kw {

// The grid is told of this recorder and the destructor calls the grid again, so the grid must
// outlive it.
JournalRecorder::JournalRecorder(Terrain& terrain_) : terrain(terrain_) { terrain.setChangeWatcher(this); }

JournalRecorder::~JournalRecorder() { terrain.setChangeWatcher(nullptr); }

void JournalRecorder::beforeCellChange(int32_t x, int32_t y, int32_t z) {
    if (!Terrain::inBounds(x, y, z) || !seen.insert(Terrain::cellIndex(x, y, z)).second) return;
    touched.push_back({BlockPos(x, y, z), terrain.getBlock(x, y, z), journalEntitiesAt(terrain, x, y, z)});
}

std::vector<JournalRecord> JournalRecorder::commit(const std::string& player, uint64_t timeMs) {
    std::vector<JournalRecord> out;
    for (const Before& b : touched) {
        JournalRecord r;
        r.timeMs = timeMs;
        r.player = player;
        r.kind = JournalKind::Cell;
        r.x = static_cast<uint8_t>(b.pos.x);
        r.y = static_cast<uint8_t>(b.pos.y);
        r.z = static_cast<uint8_t>(b.pos.z);
        r.before = b.value;
        r.entitiesBefore = b.entities;
        r.after = terrain.getBlock(b.pos.x, b.pos.y, b.pos.z);
        r.entitiesAfter = journalEntitiesAt(terrain, b.pos.x, b.pos.y, b.pos.z);
        if (r.before != r.after || r.entitiesBefore != r.entitiesAfter) out.push_back(r);
    }
    // Both are cleared together: a cell left in seen would have its next change ignored.
    touched.clear();
    seen.clear();
    return out;
}

}  // namespace kw
