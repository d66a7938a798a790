// Every animal of one world, in insertion order (the order decides which of
// two animals a press hits). The herd spawns the first animals of a new
// world, updates them all each frame (turning close pairs away from each
// other, removing the dead), and reads and writes the world's animal files
// (AnimalFiles.h has their layout). Plain logic: showing the animals, and
// finding the one a press hits, is the animal view's (Managers/AnimalManager).
//
// A herd made with animals switched off stays empty: it spawns nothing,
// loads nothing and writes no files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "World/Animal.h"

namespace kw {

class GameRandom;
class Terrain;

constexpr int32_t HERD_SIZE = 16;
constexpr float ANIMAL_CLOSE_DISTANCE = 2.0f;

class AnimalHerd {
public:
    // The herd draws from the world's random stream.
    AnimalHerd(Terrain* terrain, GameRandom* random, bool enabled);
    AnimalHerd(const AnimalHerd&) = delete;
    AnimalHerd& operator=(const AnimalHerd&) = delete;

    // The first animals of a new world: eight around `around`, eight anywhere.
    void spawnHerd(const Vec3& around);
    // One frame at time now (ms).
    void update(uint32_t frameMs, uint32_t now);

    int32_t count() const { return static_cast<int32_t>(animals.size()); }
    void addAnimal(const Animal& a);
    const Animal& animalAt(int32_t index) const { return *animals[static_cast<size_t>(index)]; }
    Animal& animalAt(int32_t index) { return *animals[static_cast<size_t>(index)]; }
    void clearAnimals();

    // Replaces the animals by those of N + ".animals" when both files exist.
    void load(const std::string& name);
    // Every animal as new (full health, not dying). False when a file could
    // not be written (errno tells why).
    bool save(const std::string& name) const;

private:
    std::vector<std::unique_ptr<Animal>> animals;
    Terrain* terrain;
    GameRandom* random;
    bool enabled;
};

}  // namespace kw
