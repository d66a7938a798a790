// Every animal of the current world, in insertion order (the order decides
// which of two animals a press hits). It spawns the first herd of a new
// world, updates them all each frame (turning close pairs away from each
// other, removing the dead), draws those standing in a chunk for the chunk
// pass, hit-tests presses, gives the HUD its name tags, and reads and writes
// the world's animal files (AnimalFiles.h has their layout).
//
// The two box meshes need GL: they are made on the first drawChunk and made
// again when the daylight level changes, so everything else runs without a
// window. The meshes and drawing live in AnimalDraw.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Managers/Animal.h"
#include "Rendering/IAnimalLabels.h"
#include "Rendering/IChunkContents.h"

namespace kw {

class Camera;
class Mesh;
class Terrain;

constexpr int32_t HERD_SIZE = 16;
constexpr float ANIMAL_TAG_DISTANCE = 10.0f;
constexpr float ANIMAL_CLOSE_DISTANCE = 2.0f;

class AnimalManager : public IChunkContents, public IAnimalLabels {
public:
    AnimalManager(Camera* camera, Terrain* terrain);
    ~AnimalManager() override;
    AnimalManager(const AnimalManager&) = delete;
    AnimalManager& operator=(const AnimalManager&) = delete;

    // The first animals of a new world: eight around the camera, eight
    // anywhere. Nothing when animals are switched off.
    void spawnHerd();
    void update(uint32_t frameMs);
    // Uses the daylight level of this moment for the meshes.
    void drawChunk(int32_t i, int32_t j) override;
    // The animals of chunk (i, j) that pass the camera's frustum (as last
    // updated), with inView refreshed for each animal of the chunk: set when
    // it passes and lies within ANIMAL_TAG_DISTANCE.
    std::vector<const Animal*> viewChunk(int32_t i, int32_t j);
    // A press at window pixel (x, y), origin top left: hits the first animal
    // in list order that is in view and whose pick box the ray meets nearer
    // than maxDistance.
    bool hitTest(int32_t x, int32_t y, float maxDistance);
    // A tag "name health" at each animal in view that is not dying.
    std::vector<AnimalLabel> labels() const override;

    int32_t count() const { return static_cast<int32_t>(animals.size()); }
    void addAnimal(const Animal& a);
    const Animal& animalAt(int32_t index) const { return *animals[static_cast<size_t>(index)]; }
    Animal& animalAt(int32_t index) { return *animals[static_cast<size_t>(index)]; }
    void clearAnimals();

    // Replaces the animals by those of N + ".animals" when both files exist
    // and animals are switched on.
    void load(const std::string& name);
    // Every animal as new (full health, not dying), unless animals are off.
    // False when a file could not be written (errno tells why).
    bool save(const std::string& name) const;

private:
    // GL: (re)makes both meshes for the brightness.
    void buildMeshes(float brightness);

    std::vector<std::unique_ptr<Animal>> animals;
    Camera* camera;
    Terrain* terrain;
    std::unique_ptr<Mesh> meshes[ANIMAL_KINDS];
    float meshBrightness = -1.0f;
};

}  // namespace kw
