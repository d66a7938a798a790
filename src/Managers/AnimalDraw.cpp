// The animals' GL side: the two box meshes and the per-animal draw call.
#include <GL/glew.h>

#include "Framework/Mesh.h"
#include "Managers/AnimalManager.h"
#include "Managers/AnimalMesh.h"
#include "Rendering/Meshes/CubeVertices.h"

namespace kw {

namespace {

// A dying animal tips over about its own z axis and shrinks with the angle: at 45 degrees it is
// half size, at 90 it has vanished. The matrix is pushed and popped so the next animal starts from
// the same view.
void drawAnimal(const Animal& a, Mesh& mesh) {
    glPushMatrix();
    glTranslatef(a.pos.x, a.pos.y - 0.25f, a.pos.z);
    glRotatef(a.heading, 0.0f, 1.0f, 0.0f);
    if (a.dying) {
        glRotatef(a.deathAngle, 0.0f, 0.0f, 1.0f);
        const float s = (90.0f - a.deathAngle) / 90.0f;
        glScalef(s, s, s);
    }
    mesh.draw();
    glPopMatrix();
}

}  // namespace

// Brightness is baked into the vertices, so a change means building the meshes of all kinds again.
void AnimalManager::buildMeshes(float brightness) {
    float coords[BOX_FLOATS];
    for (int32_t kind = 0; kind < ANIMAL_KINDS; ++kind) {
        buildAnimalMesh(kind, brightness, coords);
        meshes[kind] = std::make_unique<Mesh>(true);
        meshes[kind]->upload(coords, BOX_FLOATS);
    }
    meshBrightness = brightness;
}

void AnimalManager::drawChunk(int32_t i, int32_t j, float daylight) {
    // Must run even when nothing is drawn, as it also refreshes the inView flags.
    std::vector<const Animal*> shown = viewChunk(i, j);
    if (shown.empty()) return;
    const float brightness = daylight;
    if (!meshes[0] || brightness != meshBrightness) buildMeshes(brightness);
    for (const Animal* a : shown) drawAnimal(*a, *meshes[a->kind == 0 ? 0 : 1]);
}

}  // namespace kw
