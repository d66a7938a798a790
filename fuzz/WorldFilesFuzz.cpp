// Arbitrary bytes as a world's entity files and spawn file. The first byte
// says how many of the following bytes form the ".edescr" file; the rest is
// the ".entities" file. The whole input is also read as a ".spawnpos" file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "World/Terrain.h"
#include "World/WorldFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t edescrLength = data[0];
    if (edescrLength > size - 1) edescrLength = size - 1;
    const unsigned char* edescr = data + 1;
    const unsigned char* records = edescr + edescrLength;
    const size_t recordsLength = size - 1 - edescrLength;

    std::vector<kw::Entity> list = kw::parseEntities(edescr, edescrLength, records, recordsLength);
    if (list.size() > recordsLength / kw::ENTITY_RECORD_BYTES) std::abort();
    for (const kw::Entity& e : list) {
        if (!kw::isValidEntity(e)) std::abort();
    }
    // What the loader keeps must survive being written and read back.
    std::vector<unsigned char> again = kw::encodeEntities(list);
    unsigned char count[kw::ENTITY_COUNT_BYTES];
    kw::encodeInt32(static_cast<int32_t>(list.size()), count);
    if (kw::parseEntities(count, sizeof count, again.data(), again.size()) != list) std::abort();

    kw::BlockPos spawn(-1, -1, -1);
    bool used = kw::parseSpawnPos(data, size, spawn);
    if (used != (size >= kw::SPAWN_POS_BYTES && spawn.x != -1 && spawn.y != -1 && spawn.z != -1)) {
        std::abort();
    }
    return 0;
}
