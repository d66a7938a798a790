// What a full edit journal costs a start: a flat world saved in slot 1 with
// a journal at its size limit (64 MiB, 1,398,101 cell records after the
// last save mark), loaded as the server loads its slot: the grid read, the
// journal read, checked and replayed over it, its file opened for appending.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchScratch.h"
#include "World/EditJournal.h"
#include "World/Terrain.h"
#include "World/WorldJournal.h"
#include "World/WorldKeeper.h"
#include "World/WorldSimulation.h"

namespace {

constexpr size_t JOURNAL_BYTES = size_t(64) * 1024 * 1024;

uint64_t wallClockMs() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

// Cells all over the grid, above the bottom layer, each set to a plain cube
// by one of a few hundred players, a record a second back from now.
std::vector<kw::JournalRecord> fullJournal() {
    const size_t count = (JOURNAL_BYTES - kw::JOURNAL_HEADER_BYTES) / kw::JOURNAL_RECORD_BYTES;
    std::mt19937 random(4242u);
    std::vector<kw::JournalRecord> records(count);
    const uint64_t now = wallClockMs();
    for (size_t i = 0; i < count; ++i) {
        kw::JournalRecord& r = records[i];
        r.timeMs = now - (count - i) * 1000 / 1024;
        r.player = "Builder" + std::to_string(random() % 300);
        r.x = static_cast<uint8_t>(random() % kw::TERRAIN_SIZE_X);
        r.y = static_cast<uint8_t>(1 + random() % (kw::TERRAIN_SIZE_Y - 1));
        r.z = static_cast<uint8_t>(random() % kw::TERRAIN_SIZE_Z);
        r.before = 0;
        r.after = static_cast<uint8_t>(2 + random() % 40);
    }
    return records;
}

void BM_LoadSlotReplaying64MiBJournal(benchmark::State& state) {
    kwbench::ScratchDir scratch("kwjournalbench");
    {
        auto flat = std::make_unique<kw::Terrain>(kw::TERRAIN_FLAT, 1);
        kw::WorldKeeper keeper = kw::WorldKeeper::forSlot(1, 0);
        if (keeper.saveNow(*flat, kw::Vec3(128.5f, 4.0f, 128.5f), nullptr, 0) != kw::SaveOutcome::Saved) {
            state.SkipWithError("the world was not saved");
            return;
        }
    }
    const std::vector<kw::JournalRecord> records = fullJournal();
    {
        kw::JournalWriter writer(kw::journalFileName("World1.dump"));
        if (!writer.rewrite(records)) {
            state.SkipWithError("the journal was not written");
            return;
        }
    }
    kw::WorldOptions options{false, false};
    options.journal = true;
    options.wallClockMs = wallClockMs;
    for (auto _ : state) {
        const kw::WorldSimulation world("World1.dump", options, 0, nullptr);
        if (world.getReplayedEdits() != records.size()) state.SkipWithError("not every record was replayed");
    }
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_LoadSlotReplaying64MiBJournal)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
