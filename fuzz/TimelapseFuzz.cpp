// Arbitrary bytes as the edit journal of a time-lapse: taking the world
// back and playing it forward twice over ends in the same cells, the
// clock applies every change within the time-lapse's length at any speed,
// and the circling camera's centre lies in the grid at a finite distance.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "World/EditJournal.h"
#include "World/JournalCells.h"
#include "World/Terrain.h"
#include "World/TimelapseClock.h"
#include "World/TimelapseHistory.h"
#include "World/TimelapseOrbit.h"

namespace {

// What one cell holds, block and entities together, so that the outcomes of two rounds can be
// compared without copying the grid.
struct Cell {
    uint8_t value;
    kw::JournalEntities entities;
    bool operator!=(const Cell& o) const { return value != o.value || entities != o.entities; }
};

// Gives one entry per change, in journal order, so index i means the same record in both rounds; a
// cell changed twice appears twice.
std::vector<Cell> touchedCells(const kw::Terrain& t, const std::vector<kw::JournalRecord>& changes) {
    std::vector<Cell> out;
    for (const kw::JournalRecord& r : changes)
        out.push_back({t.getBlock(r.x, r.y, r.z), kw::journalEntitiesAt(t, r.x, r.y, r.z)});
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and reused, so an input starts on whatever the one before it left. The rounds are
    // therefore compared with each other, not with a fresh world.
    static const std::unique_ptr<kw::Terrain> terrain = std::make_unique<kw::Terrain>(kw::TERRAIN_FLAT, 0);
    const std::vector<kw::JournalRecord> changes = kw::timelapseChanges(kw::readJournal(data, size));
    for (int round = 0; round < 2; ++round) {
        kw::rewindChanges(*terrain, changes);
        for (const kw::JournalRecord& r : changes) kw::applyChange(*terrain, r);
        // Static so that the cells stored in round 0 are still there in round 1; each input
        // overwrites them.
        static std::vector<Cell> first;
        if (round == 0) {
            first = touchedCells(*terrain, changes);
        } else {
            const std::vector<Cell> second = touchedCells(*terrain, changes);
            for (size_t i = 0; i < second.size(); ++i)
                if (second[i] != first[i]) std::abort();
        }
    }

    std::vector<uint64_t> times;
    for (const kw::JournalRecord& r : changes) times.push_back(r.timeMs);
    // The last byte picks the speed: 0 gives 1.0 and 255 gives 1021.0.
    const double speed = size > 0 ? 1.0 + data[size - 1] * 4.0 : 1.0;
    kw::TimelapseClock clock(times);
    const double length = clock.lengthMs(speed);
    // The negated comparison also catches NaN. With no changes the upper bound is 0, so the length
    // must be exactly 0.
    if (!(length >= 0.0) || length > kw::TIMELAPSE_MAX_GAP_MS * static_cast<double>(times.size())) std::abort();
    size_t due = 0;
    // Runs one step past the length so rounding cannot leave the end unreached: a length of 100
    // takes 8 steps, 128 ms in all.
    for (double lapsed = 0.0; lapsed <= length + 16.0; lapsed += 16.0) {
        const size_t now = clock.advance(16.0, speed);
        // The count of changes due may stand still or grow, but not fall.
        if (now < due) std::abort();
        due = now;
    }
    if (!clock.finished()) std::abort();

    const kw::TimelapseOrbit orbit = kw::orbitAround(changes, 0.7f);
    // NaN would slip through the less-than test, so finiteness is tested first.
    if (!std::isfinite(orbit.distance) || orbit.distance < kw::TIMELAPSE_MIN_DISTANCE) std::abort();
    if (orbit.centre.x < 0 || orbit.centre.x > kw::TERRAIN_SIZE_X || orbit.centre.y < 0 ||
        orbit.centre.y > kw::TERRAIN_SIZE_Y || orbit.centre.z < 0 || orbit.centre.z > kw::TERRAIN_SIZE_Z)
        std::abort();
    return 0;
}
