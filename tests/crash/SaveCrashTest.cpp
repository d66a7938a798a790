// Saving survives being killed at any instant. A child process saves one
// slot world in a loop, each save a new generation g of every file; the
// test kills it with SIGKILL at random instants. After each kill, every
// file of the slot must be whole and hold either the generation the grid
// file holds, G, or the next one (side files are written first, the grid
// last), and no temporary file may count as a world.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Core/Files.h"
#include "World/AnimalFiles.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"
#include "World/WorldKeeper.h"
#include "World/WorldSlots.h"
#include "support/TestSupport.h"

using namespace kw;
using Bytes = std::vector<unsigned char>;

namespace {

const std::string WORLD = "World1.dump";
constexpr int KILLS = 200;

// Generation g is written into the grid as four cells at the start and one
// at the very end, so that a cut-off file cannot pass for a whole one.
void stampGrid(Terrain& t, uint32_t g) {
    for (int i = 0; i < 4; ++i) t.setBlock(0, 0, i, static_cast<uint8_t>(g >> (8 * i)));
    t.setBlock(255, 63, 255, static_cast<uint8_t>(g | 1));
}

uint32_t gridGeneration(const Bytes& grid) {
    return uint32_t(grid[0]) | uint32_t(grid[1]) << 8 | uint32_t(grid[2]) << 16 | uint32_t(grid[3]) << 24;
}

std::vector<Entity> entitiesOf(uint32_t g) {
    std::vector<Entity> list;
    for (int32_t i = 0; i < int32_t(g % 3) + 1; ++i)
        list.push_back(Entity(i, 2, int32_t(g % 256), ENTITY_GLASS, i % 6));
    return list;
}

Vec3 cameraOf(uint32_t g) { return Vec3(float(g) + 0.5f, 7.9f, 1.2f); }

std::vector<Animal> animalsOf(uint32_t g) {
    std::vector<Animal> list(g % 2 + 1);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].pos = Vec3(float(g % 200) + 0.5f, 30.5f, float(i));
        list[i].kind = int32_t(g % 2);
        std::snprintf(list[i].name, sizeof list[i].name, "Gen%u", g);
    }
    return list;
}

bool isPrefix(const std::vector<Entity>& part, const std::vector<Entity>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

Bytes int32Bytes(int32_t v) {
    Bytes b(4);
    encodeInt32(v, b.data());
    return b;
}

// Every side file of generation g, as the game writes it.
std::vector<std::pair<std::string, Bytes>> sideFilesOf(uint32_t g) {
    const std::vector<Entity> entities = entitiesOf(g);
    const BlockPos spawn(cameraOf(g));
    Bytes spawnBytes = int32Bytes(spawn.x);
    for (int32_t v : {spawn.y, spawn.z}) {
        const Bytes b = int32Bytes(v);
        spawnBytes.insert(spawnBytes.end(), b.begin(), b.end());
    }
    return {{WORLD + ".edescr", int32Bytes(int32_t(entities.size()))},
            {WORLD + ".entities", encodeEntities(entities)},
            {WORLD + ".spawnpos", spawnBytes},
            {WORLD + ".adescr", int32Bytes(int32_t(animalsOf(g).size()))},
            {WORLD + ".animals", encodeAnimals(animalsOf(g))}};
}

// The child: saves forever, continuing after the generation on disk. The
// terrain is the parent's, copied by fork, so the child starts at once.
[[noreturn]] void saveForever(Terrain* terrain) {
    Bytes head(4, 0);
    uint32_t g = readFile(WORLD.c_str(), head.data(), head.size()) == head.size() ? gridGeneration(head) : 0;
    WorldKeeper keeper = WorldKeeper::forSlot(1, 0);
    uint32_t current = 0;
    AnimalSaver animals = [&current](const std::string& name) {
        const Bytes count = int32Bytes(int32_t(animalsOf(current).size()));
        const bool counted = writeFile((name + ".adescr").c_str(), count.data(), count.size());
        const Bytes records = encodeAnimals(animalsOf(current));
        return writeFile((name + ".animals").c_str(), records.data(), records.size()) && counted;
    };
    for (;;) {
        current = ++g;
        stampGrid(*terrain, current);
        while (terrain->hasEntities()) {
            const Entity e = terrain->allEntities().front();
            terrain->removeEntitiesAt(e.x, e.y, e.z, ENTITY_ANY);
        }
        for (const Entity& e : entitiesOf(current)) terrain->addEntity(e);
        if (keeper.saveNow(*terrain, cameraOf(current), animals, 0) != SaveOutcome::Saved) _exit(3);
    }
}

// The median time of three whole saves, made in a directory of their own.
int probeSaveMicros(const Terrain& terrain) {
    std::filesystem::create_directory("probe");
    std::filesystem::current_path("probe");
    WorldKeeper keeper = WorldKeeper::forSlot(1, 0);
    std::vector<int> micros;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        keeper.saveNow(terrain, cameraOf(1), AnimalSaver(), 0);
        micros.push_back(int(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count()));
    }
    std::filesystem::current_path("..");
    std::filesystem::remove_all("probe");
    std::sort(micros.begin(), micros.end());
    return micros[1];
}

// Each run in a fresh scratch working directory.
class SaveCrashTest : public kwtest::ScratchDirTest {};

TEST_F(SaveCrashTest, EveryFileIsWholeAfterAKillAtAnyInstant) {
    std::mt19937 rng(20240816);
    uint32_t lastGeneration = 0;
    int midSave = 0, temporariesLeft = 0;
    auto loaded = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
    auto saved = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
    // Kill within one and a half saves, however long a save takes on this disk now.
    int window = std::min(150000, std::max(5000, 3 * probeSaveMicros(*saved) / 2));
    uint32_t generationAtCheck = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        // A child forks and saves slower than the probe on a busy machine or
        // in a sanitizer build: when no save got through for a while, wait longer.
        if (kill % 20 == 19) {
            if (lastGeneration == generationAtCheck) window = std::min(2000000, window * 2);
            generationAtCheck = lastGeneration;
        }
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) saveForever(saved.get());
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, window)(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        // The grid: absent, or whole and of one generation G.
        uint32_t g = 0;
        if (fileExists(WORLD.c_str())) {
            const Bytes grid = readWholeFile(WORLD.c_str(), TERRAIN_CELLS + 1);
            ASSERT_EQ(grid.size(), TERRAIN_CELLS) << "kill " << kill;
            g = gridGeneration(grid);
            for (size_t i = 4; i + 1 < TERRAIN_CELLS; ++i) {
                if (grid[i] != 0) FAIL() << "grid byte " << i << " at kill " << kill;
            }
            ASSERT_EQ(grid[TERRAIN_CELLS - 1], uint8_t(g | 1)) << "kill " << kill;
            loaded->loadBlocks(WORLD);
            loaded->loadEntities(WORLD);
            ASSERT_EQ(loaded->getBlock(255, 63, 255), uint8_t(g | 1));
            // The two entity files are replaced one after the other: a kill
            // between them pairs one generation's records with the other's
            // count, which loads as a prefix of either list, never as junk.
            const std::vector<Entity>& list = loaded->allEntities();
            ASSERT_TRUE(isPrefix(list, entitiesOf(g)) || isPrefix(list, entitiesOf(g + 1))) << "kill " << kill;
        }
        ASSERT_GE(g, lastGeneration) << "a save went backwards";
        lastGeneration = g;

        // Each side file: whole, of generation G or G + 1 (absent only before the first save).
        bool ahead = false;
        const auto now = sideFilesOf(g);
        const auto next = sideFilesOf(g + 1);
        for (size_t i = 0; i < now.size(); ++i) {
            const std::string& name = now[i].first;
            if (!fileExists(name.c_str())) {
                ASSERT_EQ(g, 0u) << name << " missing at kill " << kill;
                continue;
            }
            const Bytes bytes = readWholeFile(name.c_str(), 1 << 20);
            const bool isNow = g > 0 && bytes == now[i].second;
            const bool isNext = bytes == next[i].second;
            ASSERT_TRUE(isNow || isNext) << name << " torn at kill " << kill << " (grid generation " << g << ")";
            ahead = ahead || (isNext && !isNow);
        }
        if (ahead) ++midSave;
        BlockPos spawn(-1, -1, -1);
        if (loadSpawnPos(WORLD, spawn)) {
            ASSERT_TRUE(spawn == BlockPos(cameraOf(g)) || spawn == BlockPos(cameraOf(g + 1)));
        }

        // Nothing else counts as a world, and temporaries are hidden.
        ASSERT_EQ(countWorlds(), g > 0 ? 1 : 0);
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            const std::string name = entry.path().filename();
            if (name.rfind(WORLD, 0) == 0) continue;
            ASSERT_EQ(name.rfind("." + WORLD, 0), 0u) << name;
            ASSERT_NE(name.find(".tmp-"), std::string::npos) << name;
            ASSERT_EQ(parseSlotNumber(name), -1);
            ++temporariesLeft;
            std::filesystem::remove(entry.path());
        }
    }
    // Saves went through between the kills, and the kills reached into saves,
    // not only between them. How many saves complete depends on the disk and
    // the build (a sanitizer build saves several times slower), so only a few are asked for.
    EXPECT_GT(lastGeneration, 2u);
    EXPECT_GT(midSave, KILLS / 20);
    EXPECT_GT(temporariesLeft, KILLS / 20);
    std::printf("%d kills within %d us, %u saves, %d times side files ahead of the grid, %d temporary files left\n",
                KILLS, window, lastGeneration, midSave, temporariesLeft);
}

}  // namespace
