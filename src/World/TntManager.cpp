/*
 * Keeps a list of lit explosives and turns them, one at a time, into blasts that clear cells and
 * light further explosives. A blast leads back into arming, so a chain spreads over later updates
 * instead of recursing. Cell changes are queued during the blast and flushed when the update ends.
 */
#include "World/TntManager.h"

#include <cstddef>

#include "Core/Random.h"
#include "World/IBurstSink.h"
#include "World/Terrain.h"

namespace kw {

// bursts and watcher may be null, as their uses test for it; terrain and random are used untested
// and must be valid.
TntManager::TntManager(IBurstSink* bursts_, Terrain* terrain_, GameRandom* random_, IBlastWatcher* watcher_)
    : bursts(bursts_), terrain(terrain_), random(random_), watcher(watcher_) {}

void TntManager::arm(int32_t x, int32_t y, int32_t z, uint32_t now) {
    for (int32_t i = x - 1; i <= x + 1; ++i) {
        for (int32_t j = y - 1; j <= y + 1; ++j) {
            for (int32_t k = z - 1; k <= z + 1; ++k) {
                if (!blockRow(terrain->getBlockOrAir(i, j, k)).explosive || isArmed(i, j, k)) continue;
                armed.push_back({i, j, k, now});
            }
        }
    }
}

bool TntManager::isArmed(int32_t x, int32_t y, int32_t z) const {
    for (const ArmedTnt& t : armed) {
        if (t.x == x && t.y == y && t.z == z) return true;
    }
    return false;
}

void TntManager::update(uint32_t now) {
    for (size_t i = 0; i < armed.size(); ++i) {
        // Both limits are exclusive: an explosive armed at 5000 goes off at 6001 at the earliest.
        // Unsigned subtraction keeps the differences right when the millisecond clock wraps.
        if (now - lastExplosion <= TNT_SPACING_MS || now - armed[i].armedAt <= TNT_FUSE_MS) continue;
        // A copy, because the erase removes the entry and the blast may append to the vector and
        // move its storage.
        const ArmedTnt tnt = armed[i];
        armed.erase(armed.begin() + static_cast<std::ptrdiff_t>(i));
        lastExplosion = now;
        explode(tnt, now);
        // The explosion just set lastExplosion: nothing else may go off in this update.
        break;
    }
    terrain->flushChanges();
}

void TntManager::explode(const ArmedTnt& tnt, uint32_t now) {
    // An explosive whose cell changed meanwhile still goes off where it was.
    clearCell(tnt.x, tnt.y, tnt.z, TNT_TILE, tnt.y - 4);
    if (watcher) watcher->blastWentOff(BlockPos(tnt.x, tnt.y, tnt.z));
    blastAround(tnt.x, tnt.y, tnt.z, now);
}

void TntManager::blastAround(int32_t cx, int32_t cy, int32_t cz, uint32_t now) {
    for (int32_t i = cx - TNT_BLAST_RADIUS; i <= cx + TNT_BLAST_RADIUS; ++i) {
        for (int32_t j = cy - TNT_BLAST_RADIUS; j <= cy + TNT_BLAST_RADIUS; ++j) {
            for (int32_t k = cz - TNT_BLAST_RADIUS; k <= cz + TNT_BLAST_RADIUS; ++k) {
                if (i == cx && j == cy && k == cz) continue;
                // One draw for each of the 342 cells around the centre, whatever they hold, so a
                // blast always advances the shared stream by the same amount. The floor passed on
                // lies one below the lowest blasted layer: a centre at y 10 clears 7 to 13 and
                // passes 6.
                if ((random->next() & 3) != 0) destroy(i, j, k, cy - 4, now);
            }
        }
    }
}

void TntManager::destroy(int32_t x, int32_t y, int32_t z, int32_t floorY, uint32_t now) {
    const BlockRow& row = blockRow(terrain->getBlockOrAir(x, y, z));
    if (y == 0) return;
    if (row.explosive) {
        // Caught explosives go off later, in turn, rather than vanish.
        arm(x, y, z, now);
        return;
    }
    if (row.blastTakes) clearCell(x, y, z, row.burstTile, floorY);
}

void TntManager::clearCell(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY) {
    if (blockRow(terrain->getBlockOrAir(x, y, z)).kind == BlockKind::DoorCell) {
        // Half a door cannot stand: the other half goes too, and with the
        // lower half the door's entity.
        const int32_t otherY = terrain->doorPartnerY(x, y, z);
        // Partner height 0 is left out, which keeps the bottom layer whole.
        if (otherY > 0 && blockRow(terrain->getBlockOrAir(x, otherY, z)).kind == BlockKind::DoorCell) {
            clearOne(x, otherY, z, PLACEHOLDER_TILE, floorY);
        }
    }
    clearOne(x, y, z, tile, floorY);
}

void TntManager::clearOne(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY) {
    // The blast cube can reach past the grid's edge; such cells get no change, burst or report.
    if (!Terrain::inBounds(x, y, z)) return;
    terrain->changeBlockAndQueue(x, y, z, BLOCK_AIR);
    if (bursts) bursts->startExplosion(x, y, z, tile, floorY);
    terrain->removeEntitiesAt(x, y, z, ENTITY_ANY);
    if (watcher) watcher->blockBlasted(BlockPos(x, y, z));
}

}  // namespace kw
