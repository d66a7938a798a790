/*
 * Decides which animals are seen, which one is pointed at and which carry a label. viewChunk()
 * sets each animal's inView flag as chunks are drawn; hitTest() and labels() rely on that flag and
 * so need the drawing pass to come first. The herd and the camera belong to others and are only
 * pointed to here.
 */
#include "Managers/AnimalManager.h"

#include <cstdio>

#include "Framework/Camera.h"
#include "Framework/Mesh.h"
#include "Managers/AnimalMesh.h"
#include "World/AnimalHerd.h"

namespace kw {

namespace {

float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }

}  // namespace

AnimalManager::AnimalManager(Camera* camera_, AnimalHerd* herd_) : camera(camera_), herd(herd_) {}

AnimalManager::~AnimalManager() = default;

std::vector<const Animal*> AnimalManager::viewChunk(int32_t i, int32_t j) {
    std::vector<const Animal*> shown;
    const Frustum* frustum = camera->getFrustum();
    const Vec3 eye = camera->getPosition();
    for (int32_t n = 0; n < herd->count(); ++n) {
        Animal& a = herd->animalAt(n);
        if (!a.inChunk(i, j)) continue;
        // Holds the frustum result only for the moment; an animal that passes is still drawn even
        // if the distance test below clears the flag.
        a.inView = frustum->isBoxVisible(a.boundingBox());
        if (!a.inView) continue;
        shown.push_back(&a);
        // From here the flag means visible and nearer than ANIMAL_TAG_DISTANCE.
        a.inView = distance(eye, a.pos) < ANIMAL_TAG_DISTANCE;
    }
    return shown;
}

// Returns the index of the first animal in herd order that the ray meets closer than maxDistance,
// or -1.
int32_t AnimalManager::hitTest(int32_t x, int32_t y, int32_t windowHeight, float maxDistance) const {
    if (herd->count() == 0) return -1;
    // y is flipped from a top to a bottom origin.
    const Ray pray = camera->pickRay(static_cast<float>(x), static_cast<float>(windowHeight - y));
    const Vec3 eye = camera->getPosition();
    for (int32_t n = 0; n < herd->count(); ++n) {
        const Animal& a = herd->animalAt(n);
        if (!a.inView) continue;
        const auto tris = animalPickTriangles(a);
        Vec3 isection;
        if (intersectNearest(pray, tris.data(), tris.size(), isection) && maxDistance > distance(eye, isection)) {
            return n;
        }
    }
    return -1;
}

std::vector<AnimalLabel> AnimalManager::labels() const {
    std::vector<AnimalLabel> out;
    for (int32_t n = 0; n < herd->count(); ++n) {
        const Animal& a = herd->animalAt(n);
        if (!a.inView || a.dying) continue;
        Vec3 scrPos;
        camera->project(Vec4(a.pos), scrPos);
        char text[64];
        // The cast drops the fraction, so a health of 7.9 shows as 7; a long name is cut to fit.
        std::snprintf(text, sizeof text, "%s %d", a.name, int(a.health));
        out.push_back({scrPos.x, scrPos.y, text});
    }
    return out;
}

}  // namespace kw
