/*
 * Converts a world's side data between bytes and game values, and moves it to and from the files
 * that share the world's name. The parsers work on plain byte ranges, so the loaders only read a
 * bounded number of bytes and hand them on. The Terrain members at the end use the same helpers to
 * fill the grid and the entity list; after a grid load the roofs are rebuilt from the new cells.
 */
#include "World/WorldFiles.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "Core/Files.h"
#include "World/Hotbar.h"
#include "World/Terrain.h"

namespace kw {

namespace {

// deleteWorld removes just the side files listed here, so a new kind of side file needs its suffix
// added or it outlives its world.
constexpr const char* WORLD_SIDE_SUFFIXES[] = {SPAWN_POS_SUFFIX, ENTITIES_SUFFIX,     ENTITY_COUNT_SUFFIX,
                                               ANIMALS_SUFFIX,   ANIMAL_COUNT_SUFFIX, ORIGIN_SUFFIX,
                                               JOURNAL_SUFFIX,   HOTBAR_SUFFIX};

Entity decodeEntity(const unsigned char* record) {
    return Entity(decodeInt32(record), decodeInt32(record + 4), decodeInt32(record + 8), decodeInt32(record + 12),
                  decodeInt32(record + 16));
}

}  // namespace

int32_t decodeInt32(const unsigned char* bytes) {
    // Each byte is widened to unsigned before its shift, since shifting a set top bit into a
    // signed int would be trouble. Bytes 1, 2, 0, 0 give 513, and four bytes of 255 give -1.
    uint32_t u =
        uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
    return static_cast<int32_t>(u);
}

void encodeInt32(int32_t v, unsigned char* out) {
    uint32_t u = static_cast<uint32_t>(v);
    out[0] = static_cast<unsigned char>(u);
    out[1] = static_cast<unsigned char>(u >> 8);
    out[2] = static_cast<unsigned char>(u >> 16);
    out[3] = static_cast<unsigned char>(u >> 24);
}

// Later code relies on these ranges: replaceEntities computes a cell index and a key from the
// position and dir without testing them again.
bool isValidEntity(const Entity& e) {
    return e.type >= 0 && e.type < ENTITY_TYPE_COUNT && e.dir >= 0 && e.dir < FACE_COUNT &&
           Terrain::inBounds(e.x, e.y, e.z);
}

int32_t parseEntityCount(const unsigned char* edescr, size_t length) {
    if (length < ENTITY_COUNT_BYTES) return 0;
    // A negative count must become 0 here, because callers cast the result to size_t, where -1
    // would turn into a huge number.
    return std::max(decodeInt32(edescr), 0);
}

std::vector<Entity> parseEntities(const unsigned char* edescr, size_t edescrLength, const unsigned char* entities,
                                  size_t entitiesLength) {
    size_t count = static_cast<size_t>(parseEntityCount(edescr, edescrLength));
    // The division drops a torn last record: a count of 10 with 50 bytes present gives 2 records.
    // The reserve below is thereby bounded by real data too.
    count = std::min(count, entitiesLength / ENTITY_RECORD_BYTES);
    std::vector<Entity> list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Entity e = decodeEntity(entities + i * ENTITY_RECORD_BYTES);
        // An invalid record still uses up one of the counted places, so the list can be shorter
        // than count.
        if (isValidEntity(e)) list.push_back(e);
    }
    return list;
}

std::vector<unsigned char> encodeEntities(const std::vector<Entity>& list) {
    std::vector<unsigned char> bytes(list.size() * ENTITY_RECORD_BYTES);
    unsigned char* out = bytes.data();
    for (const Entity& e : list) {
        // The field order and offsets must match decodeEntity, or saved worlds read back
        // scrambled.
        encodeInt32(e.x, out);
        encodeInt32(e.y, out + 4);
        encodeInt32(e.z, out + 8);
        encodeInt32(e.type, out + 12);
        encodeInt32(e.dir, out + 16);
        out += ENTITY_RECORD_BYTES;
    }
    return bytes;
}

bool parseSpawnPos(const unsigned char* bytes, size_t length, BlockPos& out) {
    // Each field is taken only if its four bytes are complete: 8 bytes set x and y and leave z as
    // the caller had it.
    if (length >= 4) out.x = decodeInt32(bytes);
    if (length >= 8) out.y = decodeInt32(bytes + 4);
    if (length >= 12) out.z = decodeInt32(bytes + 8);
    return out.x != -1 && out.y != -1 && out.z != -1;
}

bool loadSpawnPos(const std::string& name, BlockPos& out) {
    const std::string path = name + SPAWN_POS_SUFFIX;
    if (fileExists(path.c_str())) {
        std::vector<unsigned char> bytes = readWholeFile(path.c_str(), SPAWN_POS_BYTES);
        return parseSpawnPos(bytes.data(), bytes.size(), out);
    }
    // Without a file the answer depends on what the caller put in out, so a start value of -1
    // yields false.
    return out.x != -1 && out.y != -1 && out.z != -1;
}

bool saveSpawnPos(const std::string& name, const Vec3& cameraPos) {
    const BlockPos spawnPos(cameraPos);
    unsigned char bytes[SPAWN_POS_BYTES];
    encodeInt32(spawnPos.x, bytes);
    encodeInt32(spawnPos.y, bytes + 4);
    encodeInt32(spawnPos.z, bytes + 8);
    return writeFile((name + SPAWN_POS_SUFFIX).c_str(), bytes, sizeof bytes);
}

bool parseOrigin(const unsigned char* bytes, size_t length, int32_t& source, int32_t& seed) {
    // The length must match exactly, unlike the spawn position, where a short file is read in
    // part. On every refusal source and seed keep their values.
    if (length != ORIGIN_BYTES) return false;
    const int32_t s = decodeInt32(bytes);
    // The random columns follow the clock: no seed makes them again.
    const bool known =
        s == TERRAIN_NOISE || s == TERRAIN_FLAT || s == TERRAIN_SPHERE || s == TERRAIN_PYRAMID || s == TERRAIN_EMPTY;
    if (!known) return false;
    source = s;
    seed = decodeInt32(bytes + 4);
    return true;
}

bool loadOrigin(const std::string& name, int32_t& source, int32_t& seed) {
    const std::string path = name + ORIGIN_SUFFIX;
    if (!fileExists(path.c_str())) return false;
    // One byte more than the file may hold: a longer file is refused.
    const std::vector<unsigned char> bytes = readWholeFile(path.c_str(), ORIGIN_BYTES + 1);
    return parseOrigin(bytes.data(), bytes.size(), source, seed);
}

bool saveOrigin(const std::string& name, int32_t source, int32_t seed) {
    unsigned char bytes[ORIGIN_BYTES];
    encodeInt32(source, bytes);
    encodeInt32(seed, bytes + 4);
    return writeFile((name + ORIGIN_SUFFIX).c_str(), bytes, sizeof bytes);
}

void deleteWorld(const std::string& name) {
    // The grid file is removed without an existence test; the side files are optional and are
    // looked for first.
    removeFile(name.c_str());
    for (const char* suffix : WORLD_SIDE_SUFFIXES) {
        const std::string path = name + suffix;
        if (fileExists(path.c_str())) removeFile(path.c_str());
    }
}

// --- Terrain's file members ---

void Terrain::loadBlocks(const std::string& name) {
    // Bounded by the grid: a longer file is read only up to its size.
    readFile(name.c_str(), blocks, TERRAIN_CELLS);
    rebuildRoofs();
}

// The grid load from memory: extra bytes are ignored, and with fewer than TERRAIN_CELLS the
// remaining cells keep their former values.
void Terrain::loadBlocksFrom(const uint8_t* bytes, size_t length) {
    std::memcpy(blocks, bytes, length < TERRAIN_CELLS ? length : TERRAIN_CELLS);
    rebuildRoofs();
}

bool Terrain::saveBlocks(const std::string& name) const { return writeFile(name.c_str(), blocks, TERRAIN_CELLS); }

void Terrain::loadEntities(const std::string& name) {
    const std::string countPath = name + ENTITY_COUNT_SUFFIX;
    const std::string listPath = name + ENTITIES_SUFFIX;
    // Both files are needed; if either is missing, the present entity list stays as it is instead
    // of being emptied.
    if (!fileExists(listPath.c_str()) || !fileExists(countPath.c_str())) return;
    std::vector<unsigned char> edescr = readWholeFile(countPath.c_str(), ENTITY_COUNT_BYTES);
    const size_t count = static_cast<size_t>(parseEntityCount(edescr.data(), edescr.size()));
    // The count bounds the read, but memory grows only with what the file holds.
    std::vector<unsigned char> records = readWholeFile(listPath.c_str(), count * ENTITY_RECORD_BYTES);
    replaceEntities(parseEntities(edescr.data(), edescr.size(), records.data(), records.size()));
}

void Terrain::replaceEntities(const std::vector<Entity>& parsed) {
    // From here the old list is gone, so an empty parsed list leaves the terrain without entities.
    entities.clear();
    // addEntity's identity rule, through a set: a hand-made file of many
    // records must not make loading quadratic.
    std::unordered_set<uint32_t> seen;
    seen.reserve(parsed.size());
    for (const Entity& e : parsed) {
        // Cell and face make one number, unique as long as dir is below FACE_COUNT. With six faces
        // and 4 Mi cells it stays near 25 million, well inside 32 bits. The type is not part of
        // it: of two records on the same face of a cell, the first in the file wins.
        uint32_t key = static_cast<uint32_t>(cellIndex(e.x, e.y, e.z) * FACE_COUNT + size_t(e.dir));
        if (seen.insert(key).second) appendEntity(e);
    }
}

bool Terrain::saveEntities(const std::string& name) const {
    unsigned char count[ENTITY_COUNT_BYTES];
    encodeInt32(static_cast<int32_t>(entities.size()), count);
    std::vector<unsigned char> records = encodeEntities(entities);
    // Records before the count: a save cut off between the two then loads
    // as the old list when entities were only added (the old count covers
    // the old prefix) and as the new list when they were only removed.
    const bool listWritten = writeFile((name + ENTITIES_SUFFIX).c_str(), records.data(), records.size());
    // The count is written even if the records failed, and the result is true only when both
    // writes succeeded.
    return writeFile((name + ENTITY_COUNT_SUFFIX).c_str(), count, sizeof count) && listWritten;
}

}  // namespace kw
