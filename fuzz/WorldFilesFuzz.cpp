// Arbitrary bytes as a world's entity files and spawn file. The first byte
// says how many of the following bytes form the ".edescr" file; the rest is
// the ".entities" file. The whole input is also read as a ".spawnpos" file
// and as a ".hotbar" file.
// The parsers are checked on the bytes, then the terrain's own loader reads
// the same bytes back from files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "FuzzScratch.h"
#include "World/Hotbar.h"
#include "World/Items.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"

namespace {

kw::Terrain& terrain() {
    static std::unique_ptr<kw::Terrain> t = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0);
    return *t;
}

}  // namespace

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

    // A hotbar is ten bytes of a held slot and nine picker items, or none.
    if (const std::optional<kw::Hotbar> hotbar = kw::parseHotbar(data, size)) {
        if (size != kw::HOTBAR_BYTES || hotbar->held < 0 || hotbar->held >= kw::HOTBAR_SLOTS) std::abort();
        for (uint8_t item : hotbar->items)
            if (!kw::isPickerItem(item)) std::abort();
        const auto again = kw::encodeHotbar(*hotbar);
        for (size_t i = 0; i < again.size(); ++i)
            if (again[i] != data[i]) std::abort();
    } else if (size == kw::HOTBAR_BYTES && data[0] < kw::HOTBAR_SLOTS) {
        bool allItems = true;
        for (size_t i = 1; i < size; ++i) allItems = allItems && kw::isPickerItem(data[i]);
        if (allItems) std::abort();
    }

    kw::BlockPos spawn(-1, -1, -1);
    bool used = kw::parseSpawnPos(data, size, spawn);
    if (used != (size >= kw::SPAWN_POS_BYTES && spawn.x != -1 && spawn.y != -1 && spawn.z != -1)) {
        std::abort();
    }

    // The same bytes as files, through the loaders the game calls.
    const std::string name = kwfuzz::scratchPath("World1.dump");
    kwfuzz::putFile(name + kw::ENTITY_COUNT_SUFFIX, edescr, edescrLength);
    kwfuzz::putFile(name + kw::ENTITIES_SUFFIX, records, recordsLength);
    kwfuzz::putFile(name + kw::SPAWN_POS_SUFFIX, data, size);
    kw::Terrain& t = terrain();
    t.loadEntities(name);
    if (t.allEntities().size() > list.size()) std::abort();
    for (const kw::Entity& e : t.allEntities()) {
        if (!kw::isValidEntity(e)) std::abort();
        // What the world does with a loaded entity: look it up in its cell.
        if (t.entitiesAt(e.x, e.y, e.z, kw::ENTITY_ANY).empty()) std::abort();
    }
    kw::BlockPos loaded(-1, -1, -1);
    if (kw::loadSpawnPos(name, loaded) != used || !(loaded == spawn)) std::abort();
    return 0;
}
