// Arbitrary bytes as an edit journal: the reader accounts for every byte,
// each record it keeps encodes back to its bytes, and replaying the records
// that fit the world leaves a grid of the game's blocks only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "World/BlockTable.h"
#include "World/EditJournal.h"
#include "World/JournalCells.h"
#include "World/Terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<kw::Terrain> terrain = std::make_unique<kw::Terrain>(kw::TERRAIN_FLAT, 0);
    const kw::JournalContents c = kw::readJournal(data, size);
    if (!c.header) {
        if (!c.records.empty()) std::abort();
        return 0;
    }
    const size_t accounted =
        kw::JOURNAL_HEADER_BYTES + (c.records.size() + c.damaged) * kw::JOURNAL_RECORD_BYTES + c.trailingBytes;
    if (accounted != size || c.trailingBytes >= kw::JOURNAL_RECORD_BYTES) std::abort();
    size_t at = kw::JOURNAL_HEADER_BYTES, kept = 0;
    for (; at + kw::JOURNAL_RECORD_BYTES <= size; at += kw::JOURNAL_RECORD_BYTES) {
        if (!kw::decodeJournalRecord(data + at)) continue;
        const auto again = kw::encodeJournalRecord(c.records[kept++]);
        if (std::memcmp(again.data(), data + at, again.size()) != 0) std::abort();
    }
    for (size_t i = kw::replayStart(c.records); i < c.records.size(); ++i) {
        const kw::JournalRecord& r = c.records[i];
        if (r.kind != kw::JournalKind::Cell || !kw::journalRecordFits(r)) continue;
        kw::setJournalCell(*terrain, r.x, r.y, r.z, r.after, r.entitiesAfter);
        if (kw::blockRow(terrain->getBlock(r.x, r.y, r.z)).kind == kw::BlockKind::Unused) std::abort();
        if (kw::journalEntitiesAt(*terrain, r.x, r.y, r.z) != r.entitiesAfter) std::abort();
    }
    return 0;
}
