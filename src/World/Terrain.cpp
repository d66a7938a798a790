/*
 * Keeps the block grid, the per-column roof heights and the entity list in step, and tells
 * observers what changed. Cell edits go through setBlock, which maintains the roof table;
 * changeBlock wraps it with the watcher's call before the write and the observers' call after it.
 * Entity edits end in notifyEntity, where entityChanged tells observers which kind of change they
 * are hearing about. Queries read the grid directly or scan the entity list linearly; the solidity
 * test needs both, because a door cell blocks or not depending on its entity.
 */
#include "World/Terrain.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Core/Fatal.h"

namespace kw {

namespace {

// 58 degrees: the cone around the view direction that picking considers.
constexpr float PICK_CONE_ANGLE = 1.012291f;
constexpr float NO_LIGHT_DISTANCE = 256.0f;

}  // namespace

Terrain::Terrain(int32_t source, int32_t seed_) : seed(seed_) {
    GameRandom random;
    generate(source, random);
}

Terrain::Terrain(int32_t source, int32_t seed_, GameRandom& random) : seed(seed_) { generate(source, random); }

// The constructors leave the block array uninitialised, so the branch taken has to write the whole
// grid. The file source clears first because a short file leaves the remaining cells untouched.
void Terrain::generate(int32_t source, GameRandom& random) {
    switch (source) {
        case TERRAIN_EMPTY: clear(); break;
        case TERRAIN_DEFAULT_FILE:
            clear();
            loadBlocks();
            break;
        case TERRAIN_SPHERE: generateSphere(); break;
        case TERRAIN_PYRAMID: generatePyramid(); break;
        case TERRAIN_RANDOM: generateRandom(true, random); break;
        case TERRAIN_NOISE: generateNoise(random); break;
        case TERRAIN_FLAT: generateFlat(1); break;
        default: fatalError("Unknown terrain source!");
    }
}

// Keeps roofTop equal to the highest shading cell without rescanning on most writes. A shading
// value can only raise the top, and a non-shading one matters only when it replaces the top
// itself. With roofs at 5 and 9, clearing 9 scans down from 8 and settles on 5, while clearing 5
// changes nothing.
void Terrain::setBlock(int32_t x, int32_t y, int32_t z, uint8_t v) {
    blocks[cellIndex(x, y, z)] = v;
    int8_t& top = roofTop[size_t(x) * TERRAIN_SIZE_Z + size_t(z)];
    if (blockRow(v).shadesBelow) {
        if (y > top) top = static_cast<int8_t>(y);
    } else if (y == top) {
        top = scanRoof(x, y - 1, z);
    }
}

// The order matters: the watcher runs while the grid still holds the old value, and observers run
// once the new value and the roof table are in place.
void Terrain::changeBlock(int32_t x, int32_t y, int32_t z, uint8_t v) {
    if (changeWatcher) changeWatcher->beforeCellChange(x, y, z);
    setBlock(x, y, z, v);
    lastChanged = BlockPos(x, y, z);
    entityChanged = false;
    notifyObservers(lastChanged);
}

void Terrain::changeBlockAndQueue(int32_t x, int32_t y, int32_t z, uint8_t v) {
    changeBlock(x, y, z, v);
    pendingChanges.emplace_back(x, y, z);
}

// Observers already heard of these cells when changeBlockAndQueue wrote them; this announces them
// again, in queue order with repeats kept. Whatever is queued during the loop waits for the next
// flush.
void Terrain::flushChanges() {
    if (pendingChanges.empty()) return;
    // Taken out first so the queue is empty again whatever the observers do.
    std::vector<BlockPos> queued;
    queued.swap(pendingChanges);
    entityChanged = false;
    for (const BlockPos& p : queued) notifyObservers(p);
}

// Byte-wise filling works because both arrays have one-byte elements; -1 marks a column without a
// roof. The entity list is left alone.
void Terrain::clear() {
    std::memset(blocks, BLOCK_AIR, sizeof blocks);
    std::memset(roofTop, -1, sizeof roofTop);
}

int8_t Terrain::scanRoof(int32_t x, int32_t fromY, int32_t z) const {
    for (int32_t y = fromY; y >= 0; --y) {
        if (blockRow(getBlock(x, y, z)).shadesBelow) return static_cast<int8_t>(y);
    }
    return -1;
}

void Terrain::rebuildRoofs() {
    std::memset(roofTop, -1, sizeof roofTop);
    // Whole x-slabs bottom up, z innermost: the grid is read in memory order,
    // the last roof seen in a column is its highest, and the loop has no
    // branch for the compiler to trip over.
    for (int32_t x = 0; x < TERRAIN_SIZE_X; ++x) {
        int8_t* tops = roofTop + size_t(x) * TERRAIN_SIZE_Z;
        for (int32_t y = 0; y < TERRAIN_SIZE_Y; ++y) {
            const uint8_t* row = blocks + cellIndex(x, y, 0);
            const int8_t level = static_cast<int8_t>(y);
            for (int32_t z = 0; z < TERRAIN_SIZE_Z; ++z) {
                tops[z] = blockRow(row[z]).shadesBelow ? level : tops[z];
            }
        }
    }
}

// Positions outside the grid count as free, which also keeps the unchecked getBlock from reading
// past the array. A solid cell blocks unless it is a door cell whose entity is in an open state.
bool Terrain::isFree(int32_t x, int32_t y, int32_t z) const {
    if (!inBounds(x, y, z)) return true;
    const BlockRow& row = blockRow(getBlock(x, y, z));
    if (!row.solid) return true;
    if (row.kind == BlockKind::DoorCell) return isDoorOpen(x, y, z);
    return false;
}

bool Terrain::isFree(float fx, float fy, float fz) const {
    // Far outside the grid (an animal or a position read from a file) is
    // free, and must not reach a float-to-int conversion that cannot hold it.
    auto outside = [](float f) { return !(f > -1.0f && f < 65536.0f); };
    // NaN fails both comparisons and so counts as outside. Values between -1 and 0 pass and
    // truncate to 0, so -0.5 is tested as cell 0.
    if (outside(fx) || outside(fy) || outside(fz)) return true;
    return isFree(static_cast<int32_t>(fx), static_cast<int32_t>(fy), static_cast<int32_t>(fz));
}

VisibleFaces Terrain::getVisibleFaces(int32_t x, int32_t y, int32_t z) const {
    // The bounds test must come first, since isSeeThrough does not check. Faces on the grid's
    // border therefore count as visible.
    auto open = [this](int32_t nx, int32_t ny, int32_t nz) -> uint8_t {
        return !inBounds(nx, ny, nz) || isSeeThrough(nx, ny, nz);
    };
    VisibleFaces tmpVisFaces;
    tmpVisFaces[VIS_POS_Z] = open(x, y, z + 1);
    tmpVisFaces[VIS_NEG_Z] = open(x, y, z - 1);
    tmpVisFaces[VIS_BOTTOM] = open(x, y - 1, z);
    tmpVisFaces[VIS_TOP] = open(x, y + 1, z);
    tmpVisFaces[VIS_NEG_X] = open(x - 1, y, z);
    tmpVisFaces[VIS_POS_X] = open(x + 1, y, z);
    return tmpVisFaces;
}

// Cell 0 is never tested, so a result of 0 means either the bottom layer or nothing found above
// it. A start of y = 1 or less gives 0 at once.
int32_t Terrain::groundBelow(int32_t x, int32_t y, int32_t z) const {
    for (int32_t yy = y - 1; yy >= 1; --yy) {
        if (!isFree(x, yy, z)) return yy;
    }
    return 0;
}

// Measures down to the bottom of the first non-free cell, or of cell 0. For fy = 10.25 over ground
// in cell 7, the fraction 0.25 gains one each for cells 10, 9 and 8, giving 3.25.
float Terrain::heightAboveGround(int32_t x, float fy, int32_t z) const {
    int32_t n = static_cast<int32_t>(fy);
    float h = fy - static_cast<float>(n);
    while (n > 0 && isFree(x, n, z)) {
        h += 1.0f;
        --n;
    }
    return h;
}

void Terrain::collectNearBlocks(const Vec3& position, const Vec3& forward, int32_t r,
                                std::vector<BlockPos>& out) const {
    const BlockPos c(position);
    for (int32_t x = c.x - r; x <= c.x + r; ++x) {
        for (int32_t y = c.y - r; y <= c.y + r; ++y) {
            for (int32_t z = c.z - r; z <= c.z + r; ++z) {
                if (!inBounds(x, y, z) || getBlock(x, y, z) == BLOCK_AIR) continue;
                Vec3 v = Vec3(x + 0.5f, y + 0.5f, z + 0.5f) - position;
                float len = v.length();
                float angle = 0.0f;
                if (len != 0.0f) {
                    // Rounding can push the cosine of a cell dead ahead just past 1,
                    // where acos gives NaN and the cell would be lost.
                    float cosine = v.dot(forward) / len;
                    angle = cosine >= 1.0f ? 0.0f : std::acos(cosine);
                }
                // A cosine rounded just below -1 still gives NaN, but NaN fails this comparison,
                // so a cell straight behind is left out as it should be. A cell whose centre is
                // exactly the position keeps angle 0 and is taken.
                if (angle < PICK_CONE_ANGLE) out.emplace_back(x, y, z);
            }
        }
    }
}

// Observers of a light hear twice about the same position: first as an entity change, then as a
// cell change. The flag must be set before each call, since they read it through isEntityChange.
void Terrain::notifyEntity(const BlockPos& p, int32_t type) {
    entityChanged = true;
    notifyObservers(p);
    // A light also changes the vertex light of the cells' mesh.
    if (type == ENTITY_LIGHT) {
        entityChanged = false;
        notifyObservers(p);
    }
}

void Terrain::appendEntity(const Entity& e) {
    if (changeWatcher) changeWatcher->beforeCellChange(e.x, e.y, e.z);
    entities.push_back(e);
    notifyEntity(e.pos(), e.type);
}

// Type plays no part in the identity test, so two different kinds of entity cannot share a cell
// and direction.
bool Terrain::addEntity(const Entity& e) {
    for (const Entity& o : entities) {
        if (o.isAt(e.x, e.y, e.z) && o.dir == e.dir) return false;
    }
    appendEntity(e);
    return true;
}

bool Terrain::removeEntitiesAt(int32_t x, int32_t y, int32_t z, int32_t filter) {
    bool found = false;
    for (size_t i = 0; i < entities.size();) {
        // A copy, so the values stay good even if the list's storage moves during the
        // notification.
        const Entity e = entities[i];
        if (!e.isAt(x, y, z)) {
            ++i;
            continue;
        }
        found = true;
        if (filter != ENTITY_ANY && filter != e.dir) {
            ++i;
            continue;
        }
        // Observers are told while the entity is still listed.
        if (changeWatcher) changeWatcher->beforeCellChange(x, y, z);
        notifyEntity(e.pos(), e.type);
        // The index stays put after an erase because the next entity slides into this slot;
        // advancing would skip it.
        entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return found;
}

std::vector<Entity> Terrain::entitiesAt(int32_t x, int32_t y, int32_t z, int32_t type) const {
    std::vector<Entity> eap;
    for (const Entity& e : entities) {
        if (e.isAt(x, y, z) && (type == ENTITY_ANY || e.type == type)) eap.push_back(e);
    }
    return eap;
}

// Every entity in the area is returned, but kinds outside the three groups are not counted. A
// light counts as standing only when its dir is FACE_TOP. The door test is a range check, so the
// door types must stay numbered next to each other.
std::vector<Entity> Terrain::entitiesInArea(int32_t x0, int32_t x1, int32_t z0, int32_t z1, int32_t& numGlass,
                                            int32_t& numStanding, int32_t& numDoors) const {
    std::vector<Entity> eia;
    for (const Entity& e : entities) {
        if (e.x < x0 || e.x >= x1 || e.z < z0 || e.z >= z1) continue;
        eia.push_back(e);
        if (e.type == ENTITY_GLASS) {
            ++numGlass;
        } else if (e.type == ENTITY_STANDING_A || e.type == ENTITY_STANDING_B ||
                   (e.type == ENTITY_LIGHT && e.dir == FACE_TOP)) {
            ++numStanding;
        } else if (e.type >= ENTITY_DOOR_A_CLOSED && e.type <= ENTITY_DOOR_B_OPEN) {
            ++numDoors;
        }
    }
    return eia;
}

std::vector<Entity> Terrain::entitiesOfType(int32_t type) const {
    std::vector<Entity> found;
    for (const Entity& e : entities) {
        if (e.type == type) found.push_back(e);
    }
    return found;
}

bool Terrain::hasWallSprite(int32_t x, int32_t y, int32_t z, int32_t dir) const {
    for (const Entity& e : entities) {
        if (e.isAt(x, y, z) && e.type == ENTITY_WALL_SPRITE && e.dir == dir) return true;
    }
    return false;
}

bool Terrain::isDoorOpen(int32_t x, int32_t y, int32_t z) const {
    for (const Entity& e : entities) {
        if ((e.isAt(x, y, z) || e.isAt(x, y - 1, z)) &&
            (e.type == ENTITY_DOOR_A_OPEN || e.type == ENTITY_DOOR_B_OPEN)) {
            return true;
        }
    }
    return false;
}

// An entity in the cell itself wins at once; one below is only remembered, because the list has no
// height order and the cell's own entity may come later. With door entities at 5 and 7, y = 6
// gives 5 and y = 7 gives 8.
int32_t Terrain::doorPartnerY(int32_t x, int32_t y, int32_t z) const {
    auto isDoor = [](const Entity& e) { return e.type >= ENTITY_DOOR_A_CLOSED && e.type <= ENTITY_DOOR_B_OPEN; };
    bool below = false;
    for (const Entity& e : entities) {
        if (!isDoor(e)) continue;
        if (e.isAt(x, y, z)) return y + 1;
        if (e.isAt(x, y - 1, z)) below = true;
    }
    return below ? y - 1 : -1;
}

// The search starts from the no-light value, so a light farther away than 256 reads the same as
// none.
float Terrain::nearestLightDistance(float px, float py, float pz) const {
    float best = NO_LIGHT_DISTANCE;
    for (const Entity& e : entities) {
        if (e.type != ENTITY_LIGHT) continue;
        // A wall light shines only to the side of the face it hangs on.
        if ((e.dir == FACE_NEG_X && px > e.x) || (e.dir == FACE_POS_X && px < e.x) ||
            (e.dir == FACE_POS_Z && pz < e.z) || (e.dir == FACE_NEG_Z && pz > e.z)) {
            continue;
        }
        Vec3 d(e.x + 0.5f - px, e.y - py, e.z + 0.5f - pz);
        float dist = d.length();
        if (dist < best) best = dist;
    }
    return best;
}

}  // namespace kw
