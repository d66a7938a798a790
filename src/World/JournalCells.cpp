/*
 * Packs a cell's entities into one byte each and unpacks them when a cell is set. Reading sorts
 * the codes, so two states of a cell compare as plain arrays. Setting relies on unused slots
 * coming last, which the check of a record enforces.
 */
#include "World/JournalCells.h"

#include <algorithm>

#include "World/BlockTable.h"
#include "World/Terrain.h"

namespace kw {

namespace {

// Bit n of faces marks face n as taken: codes 13 and 19 are types 2 and 3, both on face 1, so the
// second is refused. A code after an unused slot is refused too, because setJournalCell stops at
// the first unused one and would drop it.
bool entitiesFit(const JournalEntities& entities) {
    unsigned faces = 0;
    bool ended = false;
    for (uint8_t code : entities) {
        if (code == JOURNAL_NO_ENTITY) {
            ended = true;
            continue;
        }
        const int type = code / FACE_COUNT, face = code % FACE_COUNT;
        if (ended || type >= ENTITY_TYPE_COUNT || (faces >> face & 1u)) return false;
        faces |= 1u << face;
    }
    return true;
}

bool isBlock(uint8_t v) { return blockRow(v).kind != BlockKind::Unused; }

}  // namespace

JournalEntities journalEntitiesAt(const Terrain& terrain, int32_t x, int32_t y, int32_t z) {
    JournalEntities out;
    out.fill(JOURNAL_NO_ENTITY);
    size_t n = 0;
    for (const Entity& e : terrain.entitiesAt(x, y, z, ENTITY_ANY)) {
        // Files are checked when read, so every entity has a known type and face.
        if (n == out.size() || e.type < 0 || e.type >= ENTITY_TYPE_COUNT || e.dir < 0 || e.dir >= FACE_COUNT) continue;
        out[n++] = static_cast<uint8_t>(e.type * FACE_COUNT + e.dir);
    }
    // In one order whatever the list's, so equal cells have equal records.
    std::sort(out.begin(), out.end());
    return out;
}

bool journalRecordFits(const JournalRecord& r) {
    if (!Terrain::inBounds(r.x, r.y, r.z)) return false;
    if (r.kind != JournalKind::Cell) return true;
    return isBlock(r.before) && isBlock(r.after) && entitiesFit(r.entitiesBefore) && entitiesFit(r.entitiesAfter);
}

void setJournalCell(Terrain& terrain, int32_t x, int32_t y, int32_t z, uint8_t value, const JournalEntities& entities) {
    terrain.removeEntitiesAt(x, y, z, ENTITY_ANY);
    // A cell that already holds the value is not written again, so a record that differs only in
    // entities makes no block change.
    if (terrain.getBlock(x, y, z) != value) terrain.changeBlock(x, y, z, value);
    for (uint8_t code : entities) {
        if (code == JOURNAL_NO_ENTITY) break;
        terrain.addEntity(Entity(x, y, z, code / FACE_COUNT, code % FACE_COUNT));
    }
}

}  // namespace kw
