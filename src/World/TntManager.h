// The armed explosives (cell value BLOCK_TNT) and their blasts. arm lights
// every explosive around a cell; update sets off at most one explosive per
// call, no sooner than 1000 ms after it was armed and 500 ms after the
// previous explosion, in arming order. A blast clears the cells around it at
// random (three in four), arms the explosives it reaches, never touches the
// bottom layer, and takes a door or a rail with the cell it stands on.
//
// Burst clouds go to an IBurstSink, each blast and each cleared cell are
// told to an optional IBlastWatcher (the sound, the rails). The time comes
// in as an argument. Armed explosives are not saved with a world.
#pragma once

#include <cstdint>
#include <vector>

#include "World/BlockTable.h"

namespace kw {

class GameRandom;
class IBlastWatcher;
class IBurstSink;
class Terrain;

constexpr uint32_t TNT_FUSE_MS = 1000;
constexpr uint32_t TNT_SPACING_MS = 500;
constexpr int32_t TNT_BLAST_RADIUS = 3;
// Burst tiles: the explosive's own cell, and the plain cell of placeholders.
constexpr int32_t TNT_TILE = 46;

struct ArmedTnt {
    int32_t x = 0, y = 0, z = 0;
    uint32_t armedAt = 0;
};

class TntManager {
public:
    // Blasts draw from the world's random stream.
    TntManager(IBurstSink* bursts, Terrain* terrain, GameRandom* random, IBlastWatcher* watcher = nullptr);

    // Arms every explosive in the 3 x 3 x 3 cells around (x, y, z), the cell
    // itself included, at time now (ms); one already armed keeps its time.
    void arm(int32_t x, int32_t y, int32_t z, uint32_t now);
    // Once per frame, at time now (ms): at most one explosion, then the
    // queued cell changes are flushed.
    void update(uint32_t now);
    bool isArmed(int32_t x, int32_t y, int32_t z) const;
    const std::vector<ArmedTnt>& getArmed() const { return armed; }

private:
    void explode(const ArmedTnt& tnt, uint32_t now);
    void blastAround(int32_t cx, int32_t cy, int32_t cz, uint32_t now);
    void destroy(int32_t x, int32_t y, int32_t z, int32_t floorY, uint32_t now);
    // Clears a cell with its entities and a burst of `tile`, and the other
    // half of a door standing there.
    void clearCell(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY);
    void clearOne(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY);

    IBurstSink* bursts;
    Terrain* terrain;
    GameRandom* random;
    IBlastWatcher* watcher;
    std::vector<ArmedTnt> armed;
    uint32_t lastExplosion = 0;
};

}  // namespace kw
