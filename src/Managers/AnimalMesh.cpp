/*
 * Builds the animals' box meshes as plain floats and derives the pick box from them, so that the
 * shape drawn and the shape hit share one source.
 */
#include "Managers/AnimalMesh.h"

#include <cassert>

#include "Rendering/Meshes/CubeVertices.h"

namespace kw {

namespace {

constexpr float PICK_BOX_SCALE = 1.5f;

}  // namespace

void buildAnimalMesh(int32_t kind, float brightness, float* out) {
    // Faces +z (the front), -z, -x, +x, bottom, top.
    static const TexCell CELLS[ANIMAL_KINDS][FACES_PER_BOX] = {
        {{7, 7}, {1, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}},
        {{1, 11}, {3, 11}, {2, 11}, {2, 11}, {2, 11}, {2, 11}},
    };
    // A kind other than 0 takes the second row, so no kind reads past the table.
    const int numCoords =
        fillBoxVertices(CELLS[kind == 0 ? 0 : 1], FACES_PER_BOX, out, 2.0f * ANIMAL_BODY_HALF, true, brightness);
    assert(numCoords == FACES_PER_BOX * VERTICES_PER_QUAD * NUM_COMPS);
    (void)numCoords;
}

const std::array<float, ANIMAL_PICK_FLOATS>& animalPickBox() {
    static const std::array<float, ANIMAL_PICK_FLOATS> box = [] {
        float body[BOX_FLOATS];
        buildAnimalMesh(1, 1.0f, body);
        std::array<float, ANIMAL_PICK_FLOATS> b{};
        for (int v = 0; v < ANIMAL_PICK_FLOATS / 3; ++v) {
            for (int axis = 0; axis < 3; ++axis) {
                // Only the three coordinates of each vertex are copied, enlarged from 0.25 to
                // 0.375 either way.
                b[v * 3 + axis] = body[v * NUM_COMPS + axis] * PICK_BOX_SCALE;
            }
        }
        return b;
    }();
    return box;
}

std::array<float, ANIMAL_PICK_FLOATS> animalPickTriangles(const Animal& a) {
    std::array<float, ANIMAL_PICK_FLOATS> tris = animalPickBox();
    for (int v = 0; v < ANIMAL_PICK_FLOATS; v += 3) {
        tris[v] += a.pos.x;
        // The body centre lies half a body below pos: at y 10 it is 9.75, and the box spans 9.375
        // to 10.125.
        tris[v + 1] += a.pos.y - ANIMAL_BODY_HALF;
        tris[v + 2] += a.pos.z;
    }
    return tris;
}

}  // namespace kw
