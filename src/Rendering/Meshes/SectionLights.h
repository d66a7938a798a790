// The glow of light sprites at the corners of one chunk section. Only
// lights within two units of a corner matter, so each light near the
// section is spread once over the 4 x 5 x 4 corners it can reach, keeping
// per corner the nearest light that faces it; a block then reads the glow
// of its corners with one load each. The distance behind every glow is the
// very float Terrain::nearestLightDistance gives (same arithmetic, same
// facing rules), so the light of a corner does not depend on which block
// or chunk asks.
//
// The world's entity list is scanned once per chunk (all the sections of
// one beginChunk share the scan), and only when a face actually asks: chunks
// of air or buried rock never scan. Pure: no GL, the terrain is only read,
// and it must not change between beginChunk and the last section built
// under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "World/Terrain.h"

namespace kw {

// Light sprites brighten face corners up to this distance.
constexpr float LIGHT_REACH = 2.0f;
// The brightness a light gives at distance d <= LIGHT_REACH: full at the
// light, 0.5 at the reach. It does not follow the daylight.
inline float lightGlow(float d) { return 1.0f - (d * d / 2.0f) * 0.25f; }

class SectionLights {
public:
    // Starts a chunk: blocks x0 <= x < x1, z0 <= z < z1.
    void beginChunk(const Terrain& terrain, int32_t x0, int32_t x1, int32_t z0, int32_t z1);
    // Starts one section of that chunk (blocks 16s <= y <= 16s + 15).
    void beginSection(int section);
    // True when some light reaches a corner of the section. The first call
    // of a section gathers and spreads its lights.
    bool anyLight() {
        if (!prepared) prepare();
        return !touched.empty();
    }
    // The glow at corner (px, py, pz) of a block of the section: lightGlow of
    // the distance to the nearest light facing it, 0 when none is within
    // reach. Valid after anyLight() returned true.
    float glowAt(int32_t px, int32_t py, int32_t pz) const {
        return glow[size_t(px - x0) * strideX + size_t(py - y0) * strideY + size_t(pz - z0)];
    }

private:
    struct Light {
        int32_t x, y, z, dir;
    };

    void collectChunk();
    void prepare();
    void spread(const Light& l);

    const Terrain* terrain = nullptr;
    int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0, y0 = 0;
    size_t strideX = 0, strideY = 0;  // corner grid: (x1 - x0 + 1) x 17 x (z1 - z0 + 1)
    bool chunkCollected = false;
    bool prepared = false;
    std::vector<Light> chunkLights;  // those that can reach the chunk's columns at some height
    // Per corner: the nearest facing light's squared distance while spreading, its glow after.
    std::vector<float> glow;
    std::vector<uint32_t> touched;  // corners holding a value, to reset them cheaply
};

}  // namespace kw
