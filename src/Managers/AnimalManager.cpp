#include "Managers/AnimalManager.h"

#include <cstdio>

#include "Framework/AppGlobals.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Framework/Files.h"
#include "Framework/Mesh.h"
#include "Framework/Random.h"
#include "Framework/Settings.h"
#include "Managers/AnimalFiles.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"

namespace kw {

namespace {

// A herd animal whose column is nearly full is placed elsewhere; a world
// full to the top everywhere must not stall the start of a game.
constexpr int32_t HERD_ATTEMPTS = 64;

float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }

}  // namespace

AnimalManager::AnimalManager(Camera* camera_, Terrain* terrain_) : camera(camera_), terrain(terrain_) {}

AnimalManager::~AnimalManager() = default;

void AnimalManager::spawnHerd() {
    if (toggleAnimals != 0) return;
    const Vec3 c = camera->getPosition();
    for (int32_t i = 0; i < HERD_SIZE; ++i) {
        for (int32_t attempt = 0; attempt < HERD_ATTEMPTS; ++attempt) {
            float x, z;
            if (i < 8) {
                x = c.x + static_cast<float>(gameRand() % 32 - 16);
                z = c.z + static_cast<float>(gameRand() % 32 - 16);
            } else {
                z = static_cast<float>(gameRand() % 256);
                x = static_cast<float>(gameRand() % 256);
            }
            const int32_t y =
                terrain->groundBelow(static_cast<int32_t>(x), TERRAIN_SIZE_Y, static_cast<int32_t>(z)) + 2;
            if (y < TERRAIN_SIZE_Y) {
                const int32_t kind = gameRand() % 2;
                addAnimal(Animal(x, static_cast<float>(y), z, kind));
                break;
            }
            // The first animal gets no second try.
            if (i == 0) break;
        }
    }
}

void AnimalManager::update(uint32_t frameMs) {
    for (size_t n = 0; n < animals.size();) {
        Animal& a = *animals[n];
        if (a.dying && a.deathStep(frameMs)) {
            animals.erase(animals.begin() + static_cast<std::ptrdiff_t>(n));
            continue;
        }
        a.update(frameMs, *terrain);
        for (size_t m = 0; m < animals.size(); ++m) {
            Animal& b = *animals[m];
            if (m == n || b.dying) continue;
            if (distance(a.pos, b.pos) < ANIMAL_CLOSE_DISTANCE) {
                a.targetHeading = a.heading + 90.0f;
                b.targetHeading = b.heading - 90.0f;
                a.lastTurn = b.lastTurn = ticks();
            }
        }
        ++n;
    }
}

std::vector<const Animal*> AnimalManager::viewChunk(int32_t i, int32_t j) {
    std::vector<const Animal*> shown;
    const Frustum* frustum = camera->getFrustum();
    const Vec3 eye = camera->getPosition();
    for (const auto& a : animals) {
        if (!a->inChunk(i, j)) continue;
        a->inView = frustum->isBoxVisible(a->boundingBox());
        if (!a->inView) continue;
        shown.push_back(a.get());
        a->inView = distance(eye, a->pos) < ANIMAL_TAG_DISTANCE;
    }
    return shown;
}

bool AnimalManager::hitTest(int32_t x, int32_t y, float maxDistance) {
    if (animals.empty()) return false;
    const Ray pray = camera->pickRay(static_cast<float>(x), static_cast<float>(scrH - y));
    const Vec3 eye = camera->getPosition();
    for (const auto& a : animals) {
        if (!a->inView) continue;
        const auto tris = a->pickTriangles();
        Vec3 isection;
        if (intersectNearest(pray, tris.data(), tris.size(), isection) && maxDistance > distance(eye, isection)) {
            a->hit();
            return true;
        }
    }
    return false;
}

std::vector<AnimalLabel> AnimalManager::labels() const {
    std::vector<AnimalLabel> out;
    for (const auto& a : animals) {
        if (!a->inView || a->dying) continue;
        Vec3 scrPos;
        camera->project(Vec4(a->pos), scrPos);
        char text[64];
        std::snprintf(text, sizeof text, "%s %d", a->name, int(a->health));
        out.push_back({scrPos.x, scrPos.y, text});
    }
    return out;
}

void AnimalManager::addAnimal(const Animal& a) { animals.push_back(std::make_unique<Animal>(a)); }

void AnimalManager::clearAnimals() { animals.clear(); }

void AnimalManager::load(const std::string& name) {
    if (toggleAnimals != 0) return;
    const std::string dataFilename = name + ANIMALS_SUFFIX;
    const std::string descrFilename = name + ANIMAL_COUNT_SUFFIX;
    if (!fileExists(dataFilename.c_str()) || !fileExists(descrFilename.c_str())) return;
    const std::vector<unsigned char> descr = readWholeFile(descrFilename.c_str(), ANIMAL_COUNT_BYTES);
    // Never more than the records the count allows; the file's length bounds the memory.
    const size_t wanted = static_cast<size_t>(parseAnimalCount(descr.data(), descr.size()));
    const std::vector<unsigned char> data = readWholeFile(dataFilename.c_str(), wanted * ANIMAL_RECORD_BYTES);
    const std::vector<Animal> records = parseAnimals(descr.data(), descr.size(), data.data(), data.size());
    clearAnimals();
    for (const Animal& r : records) addAnimal(Animal::fromRecord(r));
}

bool AnimalManager::save(const std::string& name) const {
    if (toggleAnimals != 0) return true;
    std::vector<Animal> records;
    records.reserve(animals.size());
    for (const auto& a : animals) records.push_back(Animal::fromRecord(*a));
    unsigned char count[ANIMAL_COUNT_BYTES];
    encodeInt32(static_cast<int32_t>(records.size()), count);
    const bool counted = writeFile((name + ANIMAL_COUNT_SUFFIX).c_str(), count, sizeof count);
    const std::vector<unsigned char> bytes = encodeAnimals(records);
    return writeFile((name + ANIMALS_SUFFIX).c_str(), bytes.data(), bytes.size()) && counted;
}

}  // namespace kw
