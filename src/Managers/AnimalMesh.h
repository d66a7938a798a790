// What an animal looks like and where a press can hit it: the box mesh of
// each kind as floats, and the pick box around an animal. Pure builders; the
// animal view uploads and draws them.
#pragma once

#include <array>
#include <cstdint>

#include "World/Animal.h"

namespace kw {

constexpr int32_t ANIMAL_PICK_FLOATS = 108;  // 36 vertices, positions only

// The box of a kind (0 or 1): side 0.5 around the origin, its +z face the
// front, every vertex coloured (brightness, brightness, brightness, 1).
// Writes BOX_FLOATS floats.
void buildAnimalMesh(int32_t kind, float brightness, float* out);
// The 36 positions of the pick box around the origin.
const std::array<float, ANIMAL_PICK_FLOATS>& animalPickBox();
// The pick box (side 0.75, not turned) around the animal's body centre.
std::array<float, ANIMAL_PICK_FLOATS> animalPickTriangles(const Animal& a);

}  // namespace kw
