/*
 * Keeps a world's animals as individually owned objects and carries them through spawning, frame
 * updates and storage. New animals come from spawnHerd or load, and both hand them to addAnimal.
 * Each update ages the dying, moves the rest of the list and steers close pairs, using the terrain
 * and the shared random stream. Loading and saving pass every animal through Animal::fromRecord.
 */
#include "World/AnimalHerd.h"

#include "Core/Files.h"
#include "Core/Random.h"
#include "World/AnimalFiles.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"

namespace kw {

namespace {

// A herd animal whose column is nearly full is placed elsewhere; a world
// full to the top everywhere must not stall the start of a game.
constexpr int32_t HERD_ATTEMPTS = 64;

float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }

}  // namespace

AnimalHerd::AnimalHerd(Terrain* terrain_, GameRandom* random_, bool enabled_)
    : terrain(terrain_), random(random_), enabled(enabled_) {}

void AnimalHerd::spawnHerd(const Vec3& c) {
    if (!enabled) return;
    for (int32_t i = 0; i < HERD_SIZE; ++i) {
        for (int32_t attempt = 0; attempt < HERD_ATTEMPTS; ++attempt) {
            float x, z;
            if (i < 8) {
                x = c.x + static_cast<float>(random->next() % 32 - 16);
                z = c.z + static_cast<float>(random->next() % 32 - 16);
            } else {
                // Here z is drawn before x, the reverse of the branch above. Swapping the draws
                // would change every world that follows from the same random stream.
                z = static_cast<float>(random->next() % 256);
                x = static_cast<float>(random->next() % 256);
            }
            // The animal starts two above the ground found. Ground at TERRAIN_SIZE_Y - 3 still
            // passes the test below, while one higher costs the attempt.
            const int32_t y =
                terrain->groundBelow(static_cast<int32_t>(x), TERRAIN_SIZE_Y, static_cast<int32_t>(z)) + 2;
            if (y < TERRAIN_SIZE_Y) {
                const int32_t kind = random->next() % 2;
                addAnimal(Animal(x, static_cast<float>(y), z, kind, *random));
                break;
            }
            // The first animal gets no second try.
            if (i == 0) break;
        }
    }
}

void AnimalHerd::update(uint32_t frameMs, uint32_t now) {
    // No increment in the loop header: after an erase the next animal has moved into slot n and
    // must not be skipped.
    for (size_t n = 0; n < animals.size();) {
        Animal& a = *animals[n];
        if (a.dying && a.deathStep(frameMs)) {
            animals.erase(animals.begin() + static_cast<std::ptrdiff_t>(n));
            continue;
        }
        a.update(frameMs, now, *terrain, *random);
        for (size_t m = 0; m < animals.size(); ++m) {
            Animal& b = *animals[m];
            if (m == n || b.dying) continue;
            if (distance(a.pos, b.pos) < ANIMAL_CLOSE_DISTANCE) {
                // These are assignments, not sums, so the last close neighbour decides. Headings
                // 30 and 200 give targets 120 and 110.
                a.targetHeading = a.heading + 90.0f;
                b.targetHeading = b.heading - 90.0f;
                a.lastTurn = b.lastTurn = now;
            }
        }
        ++n;
    }
}

// Each animal gets its own allocation, so growing or erasing the vector moves pointers only, and a
// reference to another animal stays valid.
void AnimalHerd::addAnimal(const Animal& a) { animals.push_back(std::make_unique<Animal>(a)); }

void AnimalHerd::clearAnimals() { animals.clear(); }

void AnimalHerd::load(const std::string& name) {
    if (!enabled) return;
    const std::string dataFilename = name + ANIMALS_SUFFIX;
    const std::string descrFilename = name + ANIMAL_COUNT_SUFFIX;
    if (!fileExists(dataFilename.c_str()) || !fileExists(descrFilename.c_str())) return;
    const std::vector<unsigned char> descr = readWholeFile(descrFilename.c_str(), ANIMAL_COUNT_BYTES);
    // Never more than the records the count allows; the file's length bounds the memory.
    const size_t wanted = static_cast<size_t>(parseAnimalCount(descr.data(), descr.size()));
    const std::vector<unsigned char> data = readWholeFile(dataFilename.c_str(), wanted * ANIMAL_RECORD_BYTES);
    const std::vector<Animal> records = parseAnimals(descr.data(), descr.size(), data.data(), data.size());
    // Cleared only once both files were found and parsed; a missing file leaves the present herd
    // as it was.
    clearAnimals();
    for (const Animal& r : records) addAnimal(Animal::fromRecord(r));
}

bool AnimalHerd::save(const std::string& name) const {
    if (!enabled) return true;
    std::vector<Animal> records;
    records.reserve(animals.size());
    for (const auto& a : animals) records.push_back(Animal::fromRecord(*a));
    unsigned char count[ANIMAL_COUNT_BYTES];
    encodeInt32(static_cast<int32_t>(records.size()), count);
    const bool counted = writeFile((name + ANIMAL_COUNT_SUFFIX).c_str(), count, sizeof count);
    const std::vector<unsigned char> bytes = encodeAnimals(records);
    // The write stands before counted, so the records are written even when the count file failed.
    return writeFile((name + ANIMALS_SUFFIX).c_str(), bytes.data(), bytes.size()) && counted;
}

}  // namespace kw
