/*
 * Turns a world snapshot into one zstd frame and back. Two layouts share the same tail of
 * entities, animals and daylight: one carries the whole grid, the other a generator's source and
 * seed with the changed cells and a hash of the finished grid. Both pack functions build the raw
 * bytes in memory and compress them in one go. Unpacking tells the layouts apart by their first
 * four bytes and reads the fields in the order they were written, so a change to either side must
 * be made to the other.
 */
#include "Network/WorldTransfer.h"

#include <xxhash.h>
#include <zstd.h>

#include <cstring>
#include <memory>

#include "World/AnimalFiles.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"

namespace kw {

namespace {

constexpr unsigned char MAGIC[4] = {'K', 'W', 'W', '1'};
constexpr unsigned char GENERATED_MAGIC[4] = {'K', 'W', 'G', '1'};
// The most an unpacked world may take: the grid, every entity a grid could
// hold, the most animals, and the heads.
constexpr size_t MAX_ENTITIES = TERRAIN_CELLS / 8;
// Summed in the order of the whole-grid layout: magic, cell count, grid, entity count and records,
// animal count and records, daylight. A new field in the layout has to be added here too, or the
// largest worlds would be refused.
constexpr size_t MAX_UNPACKED_BYTES =
    4 + 4 + TERRAIN_CELLS + 4 + MAX_ENTITIES * ENTITY_RECORD_BYTES + 4 + MAX_LOADED_ANIMALS * ANIMAL_RECORD_BYTES + 4;

// Lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void putU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Moves p on only when four bytes are there; on a short input p and v stay as they were.
bool takeU32(const unsigned char*& p, const unsigned char* end, uint32_t& v) {
    if (end - p < 4) return false;
    v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    p += 4;
    return true;
}

// The entities, the animals and the daylight, after the grid.
void putRest(std::vector<unsigned char>& raw, const WorldSnapshot& world) {
    putU32(raw, static_cast<uint32_t>(world.entities.size()));
    const std::vector<unsigned char> entities = encodeEntities(world.entities);
    raw.insert(raw.end(), entities.begin(), entities.end());
    putU32(raw, static_cast<uint32_t>(world.animals.size()));
    const std::vector<unsigned char> animals = encodeAnimals(world.animals);
    raw.insert(raw.end(), animals.begin(), animals.end());
    // The float travels as its bit pattern, so the daylight arrives exactly as it was, without
    // rounding.
    uint32_t bits = 0;
    std::memcpy(&bits, &world.daylight, sizeof bits);
    putU32(raw, bits);
}

// Empty when zstd reports an error. The buffer starts at zstd's worst-case size, so the output
// always fits, and is then cut to the bytes written. Compressing in a single call also puts the
// raw size into the frame's header, which unpackWorld insists on.
std::vector<unsigned char> compress(const std::vector<unsigned char>& raw, int level) {
    std::vector<unsigned char> packed(ZSTD_compressBound(raw.size()));
    // With a checksum: a damaged world is refused instead of played.
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    const size_t n = ZSTD_compress2(context, packed.data(), packed.size(), raw.data(), raw.size());
    ZSTD_freeCCtx(context);
    if (ZSTD_isError(n)) return {};
    packed.resize(n);
    return packed;
}

// Declared here because unpackWorld calls it before its definition below.
bool takeRest(const unsigned char*& p, const unsigned char* end, WorldSnapshot& world);

}  // namespace

uint64_t gridHash(const std::vector<uint8_t>& grid) { return XXH3_64bits(grid.data(), grid.size()); }

std::vector<unsigned char> packWorld(const WorldSnapshot& world, int level) {
    std::vector<unsigned char> raw(MAGIC, MAGIC + 4);
    putU32(raw, static_cast<uint32_t>(world.grid.size()));
    raw.insert(raw.end(), world.grid.begin(), world.grid.end());
    putRest(raw, world);
    return compress(raw, level);
}

// The hash is taken over the world's real grid, not over the list of changes: a cell left out of
// changedCells therefore shows up on unpacking as a mismatch instead of as a wrong block.
std::vector<unsigned char> packGeneratedWorld(int32_t source, int32_t seed, const std::vector<uint32_t>& changedCells,
                                              const WorldSnapshot& world, int level) {
    std::vector<unsigned char> raw(GENERATED_MAGIC, GENERATED_MAGIC + 4);
    putU32(raw, static_cast<uint32_t>(source));
    putU32(raw, static_cast<uint32_t>(seed));
    putU32(raw, static_cast<uint32_t>(changedCells.size()));
    for (uint32_t cell : changedCells) {
        putU32(raw, cell);
        // Five bytes for each cell, four of index and one of value; an index outside the grid
        // still gets its value byte, so that the records after it stay aligned.
        raw.push_back(cell < world.grid.size() ? world.grid[cell] : 0);
    }
    const uint64_t hash = gridHash(world.grid);
    putU32(raw, static_cast<uint32_t>(hash));
    putU32(raw, static_cast<uint32_t>(hash >> 32));
    putRest(raw, world);
    return compress(raw, level);
}

std::optional<WorldSnapshot> unpackWorld(const unsigned char* bytes, size_t length, bool* regenerated) {
    // True from the start, so that a false tells the caller one thing only: the hash did not
    // match. Damaged or malformed input leaves it true.
    if (regenerated) *regenerated = true;
    if (!bytes || length == 0 || length > MAX_PACKED_WORLD_BYTES) return std::nullopt;
    const unsigned long long size = ZSTD_getFrameContentSize(bytes, length);
    // The size is the sender's claim, so it is bounded before the buffer is allocated; a few
    // packed bytes could otherwise ask for any amount of memory.
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > MAX_UNPACKED_BYTES) {
        return std::nullopt;
    }
    std::vector<unsigned char> raw(static_cast<size_t>(size));
    const size_t n = ZSTD_decompress(raw.data(), raw.size(), bytes, length);
    if (ZSTD_isError(n) || n != raw.size()) return std::nullopt;

    const unsigned char* p = raw.data();
    const unsigned char* end = p + raw.size();
    if (end - p < 4) return std::nullopt;
    WorldSnapshot world;
    if (std::memcmp(p, MAGIC, 4) == 0) {
        p += 4;
        uint32_t cells = 0;
        if (!takeU32(p, end, cells) || cells != TERRAIN_CELLS || size_t(end - p) < cells) return std::nullopt;
        world.grid.assign(p, p + cells);
        p += cells;
    } else if (std::memcmp(p, GENERATED_MAGIC, 4) == 0) {
        p += 4;
        uint32_t source = 0, seed = 0, changed = 0, low = 0, high = 0;
        if (!takeU32(p, end, source) || !takeU32(p, end, seed) || !takeU32(p, end, changed)) return std::nullopt;
        const int32_t s = static_cast<int32_t>(source);
        const bool known = s == TERRAIN_NOISE || s == TERRAIN_FLAT || s == TERRAIN_SPHERE || s == TERRAIN_PYRAMID ||
                           s == TERRAIN_EMPTY;
        // The source is checked before a generator runs on it. The length check covers all records
        // at once (3 changes need 15 bytes), which is why the loop below reads without checking
        // each time. The product is taken in size_t, so it cannot wrap at 32 bits.
        if (!known || changed > TERRAIN_CELLS || size_t(end - p) < size_t(changed) * 5) return std::nullopt;
        // On the heap: a grid is 4 MiB.
        const auto made = std::make_unique<Terrain>(s, static_cast<int32_t>(seed));
        world.grid.assign(made->rawBlocks(), made->rawBlocks() + TERRAIN_CELLS);
        for (uint32_t i = 0; i < changed; ++i) {
            uint32_t cell = 0;
            takeU32(p, end, cell);
            const uint8_t value = *p++;
            if (cell >= TERRAIN_CELLS) return std::nullopt;
            // Should a cell be listed twice, the later value stands.
            world.grid[cell] = value;
        }
        if (!takeU32(p, end, low) || !takeU32(p, end, high)) return std::nullopt;
        // Compared after the changes are laid over the generated grid, as the sender hashed its
        // grid with them in place.
        if (gridHash(world.grid) != (uint64_t(high) << 32 | low)) {
            if (regenerated) *regenerated = false;
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (!takeRest(p, end, world)) return std::nullopt;
    return world;
}

namespace {

// Reads what putRest wrote and leaves p at the end of the input. Each count is held against its
// limit and the bytes left before any record is parsed.
bool takeRest(const unsigned char*& p, const unsigned char* end, WorldSnapshot& world) {
    uint32_t entityCount = 0, animalCount = 0, bits = 0;

    if (!takeU32(p, end, entityCount) || entityCount > MAX_ENTITIES ||
        size_t(end - p) < size_t(entityCount) * ENTITY_RECORD_BYTES) {
        return false;
    }
    // The parsers take the count as a separate encoded block, so it is built again here from the
    // value just checked.
    unsigned char count[ENTITY_COUNT_BYTES];
    encodeInt32(static_cast<int32_t>(entityCount), count);
    world.entities = parseEntities(count, sizeof count, p, size_t(entityCount) * ENTITY_RECORD_BYTES);
    // Fewer entities than announced means that the parser did not accept them all; the world is
    // then refused rather than played with some missing.
    if (world.entities.size() != entityCount) return false;
    p += size_t(entityCount) * ENTITY_RECORD_BYTES;

    if (!takeU32(p, end, animalCount) || animalCount > MAX_LOADED_ANIMALS ||
        size_t(end - p) < size_t(animalCount) * ANIMAL_RECORD_BYTES) {
        return false;
    }
    encodeInt32(static_cast<int32_t>(animalCount), count);
    world.animals = parseAnimals(count, sizeof count, p, size_t(animalCount) * ANIMAL_RECORD_BYTES);
    if (world.animals.size() != animalCount) return false;
    p += size_t(animalCount) * ANIMAL_RECORD_BYTES;

    // The daylight must be the very last thing: bytes left over refuse the world.
    if (!takeU32(p, end, bits) || p != end) return false;
    std::memcpy(&world.daylight, &bits, sizeof bits);
    // A NaN fails both comparisons and is refused with the values out of range.
    return world.daylight >= 0.0f && world.daylight <= 1.0f;
}

}  // namespace

}  // namespace kw
