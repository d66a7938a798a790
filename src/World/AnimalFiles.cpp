/*
 * Converts animals to and from fixed-size records, writing each field at its own offset so that
 * the struct's padding and member order never reach the files. Decoding a record copies the values
 * without judging them; parsing a whole file then keeps just the records that pass the validity
 * check. Encoding checks nothing and relies on the caller's list. A new field needs the same
 * offset in both directions, and the record size must still cover it.
 */
#include "World/AnimalFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "World/Terrain.h"
#include "World/WorldFiles.h"

namespace kw {

namespace {

float decodeFloat(const unsigned char* bytes) {
    // The bits are copied, not converted: 0x3F800000 becomes 1.0f. Any pattern gets through, NaN
    // and infinity included, which is why the validity check tests for them.
    const uint32_t u = static_cast<uint32_t>(decodeInt32(bytes));
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

void encodeFloat(float f, unsigned char* out) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    encodeInt32(static_cast<int32_t>(u), out);
}

}  // namespace

bool isValidAnimal(const Animal& a) {
    // Headings, fall speed and death angle have no range check below, so this is their only test.
    // A NaN heading would otherwise spread into the position through the sine and cosine of the
    // walk.
    const float floats[] = {a.pos.x, a.pos.y, a.pos.z, a.heading, a.targetHeading, a.fallSpeed, a.deathAngle};
    for (float f : floats) {
        if (!std::isfinite(f)) return false;
    }
    // kind indexes the mesh table.
    if (a.kind != 0 && a.kind != 1) return false;
    // Cells are found by truncation toward zero: an animal at x = -0.8 stands
    // in cell 0, inside the world, and the game itself can save it there.
    const float columnsEnd = static_cast<float>(TERRAIN_SIZE_X);
    // Exactly -1.0 truncates to column -1 and is refused. Height gets no such allowance: y = -0.5
    // fails.
    return a.pos.x > -1.0f && a.pos.x < columnsEnd && a.pos.z > -1.0f && a.pos.z < static_cast<float>(TERRAIN_SIZE_Z) &&
           a.pos.y >= 0.0f && a.pos.y < ANIMAL_MAX_Y;
}

Animal decodeAnimal(const unsigned char* b) {
    Animal a;
    a.pos = Vec3(decodeFloat(b), decodeFloat(b + 4), decodeFloat(b + 8));
    a.heading = decodeFloat(b + 12);
    a.targetHeading = decodeFloat(b + 16);
    a.fallSpeed = decodeFloat(b + 20);
    a.lastTurn = static_cast<uint32_t>(decodeInt32(b + 24));
    a.falling = b[28];
    a.kind = decodeInt32(b + 32);
    // Low byte first: 0x64 0x00 gives 100, and 0x9C 0xFF gives -100.
    a.health = static_cast<int16_t>(uint16_t(b[36]) | (uint16_t(b[37]) << 8));
    // The name starts out all zero and its last byte is never written here, so it ends with a NUL
    // even if the record's name has none.
    for (int i = 0; i < ANIMAL_NAME_CHARS - 1 && b[38 + i] != 0; ++i) {
        a.name[i] = static_cast<char>(b[38 + i]);
    }
    a.inView = b[70];
    a.dying = b[71];
    a.deathAngle = decodeFloat(b + 72);
    return a;
}

void encodeAnimal(const Animal& a, unsigned char* out) {
    // Clears the reserved bytes and the tail of the name, which are not written below, so equal
    // animals give equal bytes.
    std::memset(out, 0, ANIMAL_RECORD_BYTES);
    encodeFloat(a.pos.x, out);
    encodeFloat(a.pos.y, out + 4);
    encodeFloat(a.pos.z, out + 8);
    encodeFloat(a.heading, out + 12);
    encodeFloat(a.targetHeading, out + 16);
    encodeFloat(a.fallSpeed, out + 20);
    encodeInt32(static_cast<int32_t>(a.lastTurn), out + 24);
    out[28] = a.falling;
    encodeInt32(a.kind, out + 32);
    const uint16_t health = static_cast<uint16_t>(a.health);
    out[36] = static_cast<unsigned char>(health);
    out[37] = static_cast<unsigned char>(health >> 8);
    for (int i = 0; i < ANIMAL_NAME_CHARS - 1 && a.name[i] != '\0'; ++i) {
        out[38 + i] = static_cast<unsigned char>(a.name[i]);
    }
    out[70] = a.inView;
    out[71] = a.dying;
    encodeFloat(a.deathAngle, out + 72);
}

int32_t parseAnimalCount(const unsigned char* adescr, size_t length) {
    if (length < ANIMAL_COUNT_BYTES) return 0;
    return std::max(decodeInt32(adescr), 0);
}

std::vector<Animal> parseAnimals(const unsigned char* adescr, size_t adescrLength, const unsigned char* animals,
                                 size_t animalsLength) {
    size_t records = static_cast<size_t>(parseAnimalCount(adescr, adescrLength));
    // Whole records only: a count of 1000 with 800 bytes of data gives 10 records, and the 40
    // bytes left over are ignored.
    records = std::min(records, animalsLength / ANIMAL_RECORD_BYTES);
    std::vector<Animal> list;
    list.reserve(std::min(records, MAX_LOADED_ANIMALS));
    // The limit counts accepted records, not those read: of 300 records with 50 invalid ones, all
    // 250 valid ones are kept.
    for (size_t i = 0; i < records && list.size() < MAX_LOADED_ANIMALS; ++i) {
        Animal a = decodeAnimal(animals + i * ANIMAL_RECORD_BYTES);
        if (isValidAnimal(a)) list.push_back(a);
    }
    return list;
}

std::vector<unsigned char> encodeAnimals(const std::vector<Animal>& list) {
    std::vector<unsigned char> bytes(list.size() * ANIMAL_RECORD_BYTES);
    for (size_t i = 0; i < list.size(); ++i) encodeAnimal(list[i], bytes.data() + i * ANIMAL_RECORD_BYTES);
    return bytes;
}

}  // namespace kw
