// The world files in the working directory, raw little-endian with no
// header: the grid file N (4 MiB, in the grid's own cell order), N +
// ".spawnpos" (three int32: the spawn cell, -1 = none), N + ".edescr" (one
// int32: the entity count) and N + ".entities" (20-byte records x, y, z,
// type, dir). Slot worlds are named "World%d.dump" for slots 1..64.
//
// Files are outside input. The parsers here take bytes, never trust a count
// or a size from them, and drop records the game could not hold. The
// Terrain members loadBlocks/saveBlocks/loadEntities/saveEntities use them;
// the animal files belong to the animals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Vec.h"
#include "World/Entity.h"

namespace kw {

constexpr size_t ENTITY_RECORD_BYTES = 20;
constexpr size_t ENTITY_COUNT_BYTES = 4;
constexpr size_t SPAWN_POS_BYTES = 12;

inline constexpr const char* SPAWN_POS_SUFFIX = ".spawnpos";
inline constexpr const char* ENTITIES_SUFFIX = ".entities";
inline constexpr const char* ENTITY_COUNT_SUFFIX = ".edescr";
inline constexpr const char* ANIMALS_SUFFIX = ".animals";
inline constexpr const char* ANIMAL_COUNT_SUFFIX = ".adescr";
inline constexpr const char* ORIGIN_SUFFIX = ".origin";
inline constexpr const char* JOURNAL_SUFFIX = ".journal";
constexpr size_t ORIGIN_BYTES = 8;

// Little-endian signed 32-bit, whatever the host's byte order.
int32_t decodeInt32(const unsigned char* bytes);
void encodeInt32(int32_t v, unsigned char* out);

// Whether a record names a type, face and cell the game can hold.
bool isValidEntity(const Entity& e);

// The count of an ".edescr" file: 0 when shorter than four bytes or negative.
int32_t parseEntityCount(const unsigned char* edescr, size_t length);
// The valid records among the first min(count, whole records present) of
// the ".entities" bytes, in file order. Repeats are kept (loading drops them).
std::vector<Entity> parseEntities(const unsigned char* edescr, size_t edescrLength, const unsigned char* entities,
                                  size_t entitiesLength);
std::vector<unsigned char> encodeEntities(const std::vector<Entity>& list);

// Overwrites the fields of out that the bytes hold whole (others keep their
// value; callers start from -1). True when none of the three is -1.
bool parseSpawnPos(const unsigned char* bytes, size_t length, BlockPos& out);
// As parseSpawnPos on the file N + ".spawnpos"; out untouched when it is missing.
bool loadSpawnPos(const std::string& name, BlockPos& out);
// Writes the camera position truncated toward zero; false when the file
// could not be written.
bool saveSpawnPos(const std::string& name, const Vec3& cameraPos);

// The origin file N + ".origin": the generator and the seed a world was
// made from (two int32). False when it is missing, of another length or
// names no generator that makes a world again from its seed.
bool parseOrigin(const unsigned char* bytes, size_t length, int32_t& source, int32_t& seed);
bool loadOrigin(const std::string& name, int32_t& source, int32_t& seed);
bool saveOrigin(const std::string& name, int32_t source, int32_t seed);

// Removes N, then each side file of N that exists.
void deleteWorld(const std::string& name);

}  // namespace kw
