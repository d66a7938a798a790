// Arbitrary bytes as a world's animal files. The first byte says how many
// of the following bytes form the ".adescr" file; the rest is the
// ".animals" file. Every animal the parser keeps must be one the game can
// hold, must survive being written and read back, and must be able to live
// a few updates in an empty world, where it falls out of the grid.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Core/Random.h"
#include "Managers/AnimalMesh.h"
#include "World/AnimalFiles.h"
#include "World/Terrain.h"

namespace {

kw::Terrain& terrain() {
    static std::unique_ptr<kw::Terrain> t = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0);
    return *t;
}

bool sameRecord(const kw::Animal& a, const kw::Animal& b) {
    return std::memcmp(&a.pos, &b.pos, sizeof a.pos) == 0 && std::memcmp(&a.heading, &b.heading, sizeof(float)) == 0 &&
           std::memcmp(&a.fallSpeed, &b.fallSpeed, sizeof(float)) == 0 && a.lastTurn == b.lastTurn &&
           a.kind == b.kind && a.health == b.health && std::strcmp(a.name, b.name) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t adescrLength = data[0];
    if (adescrLength > size - 1) adescrLength = size - 1;
    const unsigned char* adescr = data + 1;
    const unsigned char* records = adescr + adescrLength;
    const size_t recordsLength = size - 1 - adescrLength;

    const std::vector<kw::Animal> list = kw::parseAnimals(adescr, adescrLength, records, recordsLength);
    if (list.size() > recordsLength / kw::ANIMAL_RECORD_BYTES || list.size() > kw::MAX_LOADED_ANIMALS) std::abort();
    for (const kw::Animal& a : list) {
        if (!kw::isValidAnimal(a)) std::abort();
        if (std::memchr(a.name, 0, sizeof a.name) == nullptr) std::abort();
    }
    const std::vector<unsigned char> again = kw::encodeAnimals(list);
    unsigned char count[kw::ANIMAL_COUNT_BYTES];
    for (size_t i = 0; i < sizeof count; ++i) count[i] = static_cast<unsigned char>(list.size() >> (8 * i));
    const std::vector<kw::Animal> reread = kw::parseAnimals(count, sizeof count, again.data(), again.size());
    if (reread.size() != list.size()) std::abort();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!sameRecord(reread[i], list[i])) std::abort();
    }

    const size_t lived = list.size() < 8 ? list.size() : 8;
    for (size_t i = 0; i < lived; ++i) {
        kw::Animal a = kw::Animal::fromRecord(list[i]);
        kw::GameRandom random(static_cast<unsigned>(i) + 1);
        uint32_t now = 0;
        for (int step = 0; step < 12; ++step) {
            now += 977;
            a.update(16, now, terrain(), random);
        }
        a.boundingBox();
        kw::animalPickTriangles(a);
        for (int step = 0; step < 4; ++step) a.hit();
        while (!a.deathStep(100)) {}
    }
    return 0;
}
