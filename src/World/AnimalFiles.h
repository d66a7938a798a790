// The animals' side files of a world N, raw little-endian: N + ".adescr"
// holds the count (int32), N + ".animals" one 76-byte record per animal:
//   0 pos (3 x float32), 12 heading, 16 targetHeading, 20 fallSpeed
//   (float32 each), 24 lastTurn (uint32), 28 falling (uint8), 29 three
//   reserved bytes, 32 kind (int32), 36 health (int16), 38 name (32 chars,
//   NUL-terminated), 70 inView (uint8), 71 dying (uint8), 72 deathAngle.
//
// The files are outside input: the parser takes bytes, never trusts the
// count, and drops records the game could not hold (unknown kind, a float
// that is not finite, a position whose truncated column lies outside the
// grid, a height below 0 or above its top). Reading and writing the files is the AnimalManager's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "World/Animal.h"

namespace kw {

constexpr size_t ANIMAL_RECORD_BYTES = 76;
constexpr size_t ANIMAL_COUNT_BYTES = 4;
// A world holds no more animals than this after loading.
constexpr size_t MAX_LOADED_ANIMALS = 256;
// Highest accepted y: a little above the grid, where new animals drop from.
constexpr float ANIMAL_MAX_Y = 66.0f;

// Whether a decoded record describes an animal the game can hold.
bool isValidAnimal(const Animal& a);
// The record at bytes (76 of them), every field as stored; the name is cut
// to 31 characters and always ends with a NUL.
Animal decodeAnimal(const unsigned char* bytes);
void encodeAnimal(const Animal& a, unsigned char* out);

// The count of an ".adescr" file: 0 when shorter than four bytes or negative.
int32_t parseAnimalCount(const unsigned char* adescr, size_t length);
// The valid records among the first min(count, whole records present), in
// file order, at most MAX_LOADED_ANIMALS of them. A missing, short or
// negative count reads as 0.
std::vector<Animal> parseAnimals(const unsigned char* adescr, size_t adescrLength, const unsigned char* animals,
                                 size_t animalsLength);
std::vector<unsigned char> encodeAnimals(const std::vector<Animal>& list);

}  // namespace kw
