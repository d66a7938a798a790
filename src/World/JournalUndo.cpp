/*
 * Walks the journal from its newest record to its oldest, to list one cell's changes or to work
 * out what undoing a player's changes would restore. Both functions only read. The plan comes from
 * a simulated state per cell, which each undone record steps back; writing it to the grid is left
 * to the caller.
 */
#include "World/JournalUndo.h"

#include <map>
#include <tuple>

#include "World/Terrain.h"

namespace kw {

namespace {

// Folds only A to Z; other bytes must match exactly.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

struct CellState {
    uint8_t value;
    JournalEntities entities;
    bool operator==(const CellState& o) const { return value == o.value && entities == o.entities; }
};

}  // namespace

std::vector<JournalRecord> cellHistory(const std::vector<JournalRecord>& records, int32_t x, int32_t y, int32_t z,
                                       size_t count) {
    std::vector<JournalRecord> out;
    for (auto it = records.rbegin(); it != records.rend() && out.size() < count; ++it) {
        if (it->kind == JournalKind::Cell && it->x == x && it->y == y && it->z == z) out.push_back(*it);
    }
    return out;
}

UndoPlan planUndo(const std::vector<JournalRecord>& records, const Terrain& terrain, const std::string& player,
                  uint64_t sinceMs) {
    // Each cell's state as the undo goes back through time; from the grid when first met.
    std::map<std::tuple<int32_t, int32_t, int32_t>, CellState> state;
    std::map<std::tuple<int32_t, int32_t, int32_t>, bool> blocked;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const JournalRecord& r = *it;
        // Not a stop: a clock set back leaves later records with earlier times.
        if (r.timeMs < sinceMs) continue;
        if (r.kind != JournalKind::Cell || !sameName(r.player, player) || !journalRecordFits(r)) continue;
        const auto key = std::make_tuple(int32_t(r.x), int32_t(r.y), int32_t(r.z));
        auto found = state.find(key);
        if (found == state.end()) {
            found =
                state
                    .emplace(key, CellState{terrain.getBlock(r.x, r.y, r.z), journalEntitiesAt(terrain, r.x, r.y, r.z)})
                    .first;
        }
        // Once a cell is blocked its older records are passed over, even one whose after state
        // would match.
        if (blocked[key]) continue;
        // A record can be undone only if the cell stands as that record left it. With the grid at
        // 7, the records 5 to 7 and 1 to 5 step the state back to 5 and then 1; with the grid at 9
        // the first one already fails.
        if (!(found->second == CellState{r.after, r.entitiesAfter})) {
            // Someone changed it after this player did: it stays as they left it.
            blocked[key] = true;
            continue;
        }
        found->second = CellState{r.before, r.entitiesBefore};
    }
    UndoPlan plan;
    for (const auto& [key, s] : state) {
        const auto [x, y, z] = key;
        const CellState now{terrain.getBlock(x, y, z), journalEntitiesAt(terrain, x, y, z)};
        // A cell undone part of the way before it was blocked differs from the grid, so it counts
        // as restored and not as left. One whose undone changes cancel out counts as neither.
        if (!(s == now)) {
            plan.restores.push_back({BlockPos(x, y, z), s.value, s.entities});
            ++plan.restored;
        } else if (blocked[key]) {
            ++plan.left;
        }
    }
    return plan;
}

}  // namespace kw
