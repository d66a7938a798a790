// The world of one game: a fixed 256 x 64 x 256 grid of one-byte cells and
// the list of entities (glass, sprites, rails, doors) standing in it. Every
// read, change and query of the world goes through Terrain, and every change
// made through changeBlock, changeBlockAndQueue, addEntity or
// removeEntitiesAt is reported synchronously to the registered observers.
//
// setBlock, the generators and the file loaders write silently; they run
// before anyone observes. getBlock, setBlock and isSeeThrough do not check
// bounds: an outside position is the caller's error. Terrain owns a 4 MiB
// array, so callers create it on the heap. Drawing, collision and the world
// files' byte layouts live elsewhere (WorldFiles.h holds the formats).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Observer.h"
#include "Core/Random.h"
#include "Core/Vec.h"
#include "World/BlockTable.h"
#include "World/Entity.h"
#include "World/ICellChangeWatcher.h"

namespace kw {

constexpr int32_t TERRAIN_SIZE_X = 256;
constexpr int32_t TERRAIN_SIZE_Y = 64;
constexpr int32_t TERRAIN_SIZE_Z = 256;
constexpr size_t TERRAIN_CELLS = size_t(TERRAIN_SIZE_X) * TERRAIN_SIZE_Y * TERRAIN_SIZE_Z;
// The eye may rise this far above the grid's top (flying, or a new world's start).
constexpr int32_t EYE_ABOVE_GRID = 5;
constexpr int32_t EYE_MAX_Y = TERRAIN_SIZE_Y + EYE_ABOVE_GRID;

// Terrain sources: the first constructor argument.
constexpr int32_t TERRAIN_EMPTY = 0;
constexpr int32_t TERRAIN_DEFAULT_FILE = 1;
constexpr int32_t TERRAIN_SPHERE = 2;
constexpr int32_t TERRAIN_PYRAMID = 3;
constexpr int32_t TERRAIN_RANDOM = 4;
constexpr int32_t TERRAIN_NOISE = 5;
constexpr int32_t TERRAIN_FLAT = 6;

// The 16 shell values of the sphere world, one per four layers, minus one.
extern const uint8_t SPHERE_BANDS[16];

// The grid file name of the world of source 1.
inline constexpr const char* DEFAULT_WORLD_NAME = "terrain.dump";

class Terrain : public Observable<BlockPos> {
public:
    // Fills the grid from the source (see the TERRAIN_ constants); any other
    // source ends the program with "Unknown terrain source!". The generators
    // draw from `random` (reseeding it), which a simulation then goes on
    // drawing from; without one they draw from a stream of their own.
    Terrain(int32_t source, int32_t seed, GameRandom& random);
    Terrain(int32_t source, int32_t seed);
    ~Terrain() override = default;
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // --- cells ---
    static bool inBounds(int32_t x, int32_t y, int32_t z) {
        return x >= 0 && x < TERRAIN_SIZE_X && y >= 0 && y < TERRAIN_SIZE_Y && z >= 0 && z < TERRAIN_SIZE_Z;
    }
    // z fastest, then y, then x: also the byte order of the grid file.
    static size_t cellIndex(int32_t x, int32_t y, int32_t z) {
        return size_t(x) * (TERRAIN_SIZE_Y * TERRAIN_SIZE_Z) + size_t(y) * TERRAIN_SIZE_Z + size_t(z);
    }
    uint8_t getBlock(int32_t x, int32_t y, int32_t z) const { return blocks[cellIndex(x, y, z)]; }
    void setBlock(int32_t x, int32_t y, int32_t z, uint8_t v);
    uint8_t getBlockOrAir(int32_t x, int32_t y, int32_t z) const {
        return inBounds(x, y, z) ? getBlock(x, y, z) : BLOCK_AIR;
    }
    void changeBlock(int32_t x, int32_t y, int32_t z, uint8_t v);
    void changeBlockAndQueue(int32_t x, int32_t y, int32_t z, uint8_t v);
    void flushChanges();
    void clear();
    // The whole grid, read-only, in cellIndex order.
    const uint8_t* rawBlocks() const { return blocks; }

    // --- classification ---
    bool isFree(int32_t x, int32_t y, int32_t z) const;
    // Float positions become cells by truncation toward zero.
    bool isFree(float fx, float fy, float fz) const;
    bool isFree(const Vec3& v) const { return isFree(v.x, v.y, v.z); }
    bool isSeeThrough(int32_t x, int32_t y, int32_t z) const { return !blocksSight(getBlock(x, y, z)); }
    VisibleFaces getVisibleFaces(int32_t x, int32_t y, int32_t z) const;
    // Some cell higher in the column is a roof value; false outside the grid.
    bool isUnderRoof(int32_t x, int32_t y, int32_t z) const {
        return inBounds(x, y, z) && roofTop[size_t(x) * TERRAIN_SIZE_Z + size_t(z)] > y;
    }
    // The first non-free cell below y, stopping above cell 0; 0 when none.
    int32_t groundBelow(int32_t x, int32_t y, int32_t z) const;
    float heightAboveGround(int32_t x, float fy, int32_t z) const;
    // Appends the non-empty cells within `radius` cells of the position
    // (a cube around its cell) whose centres lie less than 58 degrees off
    // the (unit) forward direction, ordered by x, y, z.
    void collectNearBlocks(const Vec3& position, const Vec3& forward, int32_t radius, std::vector<BlockPos>& out) const;

    // --- entities ---
    // False, and nobody told, when an entity with the same x, y, z and dir exists.
    bool addEntity(const Entity& e);
    // Removes the entities at the cell whose dir is filter (all of them for
    // ENTITY_ANY). True when any entity stands there, removed or not.
    bool removeEntitiesAt(int32_t x, int32_t y, int32_t z, int32_t filter);
    std::vector<Entity> entitiesAt(int32_t x, int32_t y, int32_t z, int32_t type) const;
    // x0 <= x < x1, z0 <= z < z1, any height; the counters are added to.
    std::vector<Entity> entitiesInArea(int32_t x0, int32_t x1, int32_t z0, int32_t z1, int32_t& numGlass,
                                       int32_t& numStanding, int32_t& numDoors) const;
    std::vector<Entity> entitiesOfType(int32_t type) const;
    const std::vector<Entity>& allEntities() const { return entities; }
    bool hasEntities() const { return !entities.empty(); }
    bool hasWallSprite(int32_t x, int32_t y, int32_t z, int32_t dir) const;
    // An open door stands in this cell or in the one below it.
    bool isDoorOpen(int32_t x, int32_t y, int32_t z) const;
    // The height of the other half of the door whose cell is (x, y, z), found
    // from the door's entity, which sits at the lower half: the cells around
    // cannot tell when two doors stand stacked. -1 when neither this cell nor
    // the one below holds a door entity.
    int32_t doorPartnerY(int32_t x, int32_t y, int32_t z) const;
    // Distance to the floor centre of the nearest light facing the point; 256 when none.
    float nearestLightDistance(float px, float py, float pz) const;
    // During a notification: whether it is about an entity (true) or a cell (false).
    bool isEntityChange() const { return entityChanged; }
    // The one watcher told before each notifying change (nullptr: none); not owned.
    void setChangeWatcher(ICellChangeWatcher* watcher) { changeWatcher = watcher; }

    // --- world files (formats in WorldFiles.h) ---
    // Reads up to the grid's size; cells the file does not reach keep their value.
    void loadBlocks(const std::string& name = DEFAULT_WORLD_NAME);
    // The grid from bytes in the grid file's order (at most TERRAIN_CELLS).
    void loadBlocksFrom(const uint8_t* bytes, size_t length);
    // The entity list, without telling anyone; repeats are dropped.
    void replaceEntities(const std::vector<Entity>& list);
    // The saves replace their files crash-safely; false when a file could not be written.
    bool saveBlocks(const std::string& name = DEFAULT_WORLD_NAME) const;
    // Replaces the entity list when both entity files exist; invalid and
    // repeated records are dropped.
    void loadEntities(const std::string& name = DEFAULT_WORLD_NAME);
    bool saveEntities(const std::string& name = DEFAULT_WORLD_NAME) const;

    // --- generators (run by the constructor; each leaves the roof table current) ---
    void generateFlat(uint8_t v);
    void generateSphere();
    void generatePyramid();
    // Seeds the stream from the clock, not from the terrain seed.
    void generateRandom(bool tall, GameRandom& random);
    void generateNoise(GameRandom& random);
    uint8_t noiseColumnBlock(int32_t y, int32_t h, GameRandom& random);
    void plantTree(int32_t x, int32_t y, int32_t z, GameRandom& random);

    int32_t getLowFillCount() const { return lowFillCount; }

private:
    void generate(int32_t source, GameRandom& random);
    // Appends and notifies; the identity check is the caller's.
    void appendEntity(const Entity& e);
    void notifyEntity(const BlockPos& p, int32_t type);
    // Highest roof cell of the column at or below fromY, -1 when none.
    int8_t scanRoof(int32_t x, int32_t fromY, int32_t z) const;
    // After writes straight into blocks.
    void rebuildRoofs();

    uint8_t blocks[TERRAIN_CELLS];
    std::vector<Entity> entities;
    bool entityChanged = false;
    ICellChangeWatcher* changeWatcher = nullptr;
    int32_t seed = 0;
    std::vector<BlockPos> pendingChanges;
    BlockPos lastChanged;
    int32_t lowFillCount = 0;
    // Per column (x * 256 + z): y of the highest roof cell, -1 when none.
    int8_t roofTop[size_t(TERRAIN_SIZE_X) * TERRAIN_SIZE_Z];
};

}  // namespace kw
