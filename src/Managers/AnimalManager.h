// Shows the herd: draws the animals standing in a chunk for the chunk pass,
// finds the animal a press hits, and gives the HUD its name tags. What an
// animal is in view of is kept on the animal (inView), refreshed as its
// chunk is drawn.
//
// The two box meshes need GL: they are made on the first drawChunk and made
// again when the daylight level changes, so everything else runs without a
// window. The meshes and drawing live in AnimalDraw.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Rendering/IAnimalLabels.h"
#include "Rendering/IChunkContents.h"
#include "World/Animal.h"

namespace kw {

class AnimalHerd;
class Camera;
class Mesh;

constexpr float ANIMAL_TAG_DISTANCE = 10.0f;

class AnimalManager : public IChunkContents, public IAnimalLabels {
public:
    AnimalManager(Camera* camera, AnimalHerd* herd);
    ~AnimalManager() override;
    AnimalManager(const AnimalManager&) = delete;
    AnimalManager& operator=(const AnimalManager&) = delete;

    // Uses the daylight level of this moment for the meshes.
    void drawChunk(int32_t i, int32_t j, float daylight) override;
    // The animals of chunk (i, j) that pass the camera's frustum (as last
    // updated), with inView refreshed for each animal of the chunk: set when
    // it passes and lies within ANIMAL_TAG_DISTANCE.
    std::vector<const Animal*> viewChunk(int32_t i, int32_t j);
    // The index of the animal a press at window pixel (x, y) hits, origin
    // top left of a window windowHeight high: the first in list order that
    // is in view and whose pick box the ray meets nearer than maxDistance;
    // -1 for none.
    int32_t hitTest(int32_t x, int32_t y, int32_t windowHeight, float maxDistance) const;
    // A tag "name health" at each animal in view that is not dying.
    std::vector<AnimalLabel> labels() const override;

private:
    // GL: (re)makes both meshes for the brightness.
    void buildMeshes(float brightness);

    Camera* camera;
    AnimalHerd* herd;
    std::unique_ptr<Mesh> meshes[ANIMAL_KINDS];
    float meshBrightness = -1.0f;
};

}  // namespace kw
