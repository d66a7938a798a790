// The light sprites that can brighten the corners of one chunk section, and
// the distance from a corner to the nearest of them. Only lights within two
// units matter, so instead of every light of the world a section looks at
// the few near it, bucketed per column; for any corner with a light within
// reach the distance is the very float Terrain::nearestLightDistance gives
// (same arithmetic, same facing rules), and beyond reach the answer is only
// guaranteed to be beyond reach.
//
// The world's entity list is scanned once per chunk (all the sections of
// one beginChunk share the scan), and only when a block is actually asked
// about: chunks of air or buried rock never scan. Pure: no GL, the terrain
// is only read, and it must not change between beginChunk and the last
// section built under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "World/Terrain.h"

namespace kw {

class SectionLights {
public:
    // Starts a chunk: blocks x0 <= x < x1, z0 <= z < z1.
    void beginChunk(const Terrain& terrain, int32_t x0, int32_t x1, int32_t z0, int32_t z1);
    // Starts one section of that chunk.
    void beginSection(int section);
    // Picks the lights that can reach a corner of block (x, y, z), which lies
    // in the section; false when there are none.
    bool selectForBlock(int32_t x, int32_t y, int32_t z) {
        if (!terrain->hasEntities()) return false;
        if (!collected) collect();
        const size_t column = size_t(x - x0) * size_t(z1 - z0) + size_t(z - z0);
        if (columnStart[column] == columnStart[column + 1]) return false;
        return selectInColumn(column, x, y, z);
    }
    // No corner of the selected block gets more light than this from the
    // selected lights: faces already as bright need not ask.
    float glowLimit() const { return maxGlow; }
    // Distance from the point, a corner of the selected block, to the nearest
    // selected light facing it; 256 when none does.
    float nearest(float px, float py, float pz) const;

private:
    struct Light {
        int32_t x, y, z, dir;
    };

    void collectChunk();
    void collect();
    bool selectInColumn(size_t column, int32_t x, int32_t y, int32_t z);

    const Terrain* terrain = nullptr;
    int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0, y0 = 0, y1 = 0;
    bool chunkCollected = false;
    bool collected = false;
    std::vector<Light> chunkLights;  // those that can reach the column at some height
    std::vector<Light> lights;       // those that can reach the section
    // Per column (x-major): the lights that reach it, as indices into lights.
    std::vector<uint32_t> columnStart;
    std::vector<uint32_t> columnLights;
    std::vector<Light> selected;
    float maxGlow = 0.0f;
};

}  // namespace kw
