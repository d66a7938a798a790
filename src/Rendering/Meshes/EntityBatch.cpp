/*
 * Gathers the area's quads on the CPU and replaces the contents of one mesh; the empty flag that
 * build sets decides whether draw touches the mesh.
 */
#include "Rendering/Meshes/EntityBatch.h"

#include <vector>

#include "Framework/Mesh.h"
#include "Rendering/Meshes/EntityQuads.h"

namespace kw {

EntityBatch::EntityBatch(Terrain* terrain_, IRailShapes* rails_, int32_t x0_, int32_t x1_, int32_t z0_, int32_t z1_,
                         float daylight)
    : terrain(terrain_), rails(rails_), x0(x0_), x1(x1_), z0(z0_), z1(z1_) {
    build(daylight);
}

EntityBatch::~EntityBatch() = default;

void EntityBatch::build(float daylight) {
    const std::vector<float> floats = buildEntityVertices(*terrain, rails, x0, x1, z0, z1, daylight);
    if (floats.empty()) {
        mesh.reset();
        empty = true;
        return;
    }
    // The mesh object survives rebuilds; a new one is made only for the first quads or after an
    // empty spell.
    if (!mesh) mesh = std::make_unique<Mesh>(true);
    mesh->upload(floats.data(), static_cast<int>(floats.size()));
    empty = false;
}

void EntityBatch::draw() {
    if (!empty) mesh->draw();
}

}  // namespace kw
