#include "Rendering/Meshes/SectionLights.h"

#include <algorithm>
#include <cmath>

#include "Rendering/Meshes/SectionBuilder.h"

namespace kw {

namespace {

// A light's floor centre is (lx + 0.5, ly, lz + 0.5); it lies within
// LIGHT_REACH of corner (px, py, pz) only when lx - 1 <= px <= lx + 2,
// ly - 2 <= py <= ly + 2 and lz - 1 <= pz <= lz + 2.
constexpr int32_t REACH_LOW_XZ = 1;
constexpr int32_t REACH_HIGH_XZ = 2;
constexpr int32_t REACH_Y = 2;
// Corners a light has not reached: farther than any reach.
constexpr float UNREACHED = 1e30f;

}  // namespace

void SectionLights::beginChunk(const Terrain& terrain_, int32_t x0_, int32_t x1_, int32_t z0_, int32_t z1_) {
    terrain = &terrain_;
    x0 = x0_;
    x1 = x1_;
    z0 = z0_;
    z1 = z1_;
    strideY = size_t(z1 - z0) + 1;
    strideX = strideY * (size_t(SECTION_HEIGHT) + 1);
    chunkCollected = false;
    chunkLights.clear();
    beginSection(0);
}

void SectionLights::beginSection(int section) {
    y0 = section * SECTION_HEIGHT;
    prepared = false;
    for (uint32_t i : touched) glow[i] = 0.0f;
    touched.clear();
}

void SectionLights::collectChunk() {
    chunkCollected = true;
    // One well-predicted branch per entity: a world's lights are scattered,
    // and a branch per coordinate test would often guess wrong.
    const uint32_t spanX = uint32_t(x1 - x0 + REACH_LOW_XZ + REACH_HIGH_XZ);
    const uint32_t spanZ = uint32_t(z1 - z0 + REACH_LOW_XZ + REACH_HIGH_XZ);
    for (const Entity& e : terrain->allEntities()) {
        const bool near = (uint32_t(e.x - (x0 - REACH_HIGH_XZ)) <= spanX) &
                          (uint32_t(e.z - (z0 - REACH_HIGH_XZ)) <= spanZ) & (e.type == ENTITY_LIGHT);
        if (near) chunkLights.push_back({e.x, e.y, e.z, e.dir});
    }
}

void SectionLights::prepare() {
    prepared = true;
    if (!terrain->hasEntities()) return;
    if (!chunkCollected) collectChunk();
    if (chunkLights.empty()) return;
    const size_t corners = strideX * size_t(x1 - x0 + 1);
    if (glow.size() != corners) glow.assign(corners, 0.0f);
    const int32_t y1 = y0 + SECTION_HEIGHT;  // the highest corner row
    for (const Light& l : chunkLights) {
        if (l.y + REACH_Y >= y0 && l.y - REACH_Y <= y1) spread(l);
    }
    // Distances to glows; the root of the smallest square is the smallest
    // root, so this is the nearest light's distance exactly.
    for (uint32_t i : touched) {
        const float d = std::sqrt(glow[i]);
        glow[i] = d <= LIGHT_REACH ? lightGlow(d) : 0.0f;
    }
}

void SectionLights::spread(const Light& l) {
    const int32_t ax = std::max(x0, l.x - REACH_LOW_XZ), bx = std::min(x1, l.x + REACH_HIGH_XZ);
    const int32_t ay = std::max(y0, l.y - REACH_Y), by = std::min(y0 + SECTION_HEIGHT, l.y + REACH_Y);
    const int32_t az = std::max(z0, l.z - REACH_LOW_XZ), bz = std::min(z1, l.z + REACH_HIGH_XZ);
    for (int32_t px = ax; px <= bx; ++px) {
        // A wall light shines only to the side of the face it hangs on.
        if ((l.dir == FACE_NEG_X && px > l.x) || (l.dir == FACE_POS_X && px < l.x)) continue;
        for (int32_t py = ay; py <= by; ++py) {
            for (int32_t pz = az; pz <= bz; ++pz) {
                if ((l.dir == FACE_POS_Z && pz < l.z) || (l.dir == FACE_NEG_Z && pz > l.z)) continue;
                const Vec3 d(l.x + 0.5f - float(px), l.y - float(py), l.z + 0.5f - float(pz));
                const float squared = d.lengthSquared();
                const size_t i = size_t(px - x0) * strideX + size_t(py - y0) * strideY + size_t(pz - z0);
                if (glow[i] == 0.0f) {
                    glow[i] = UNREACHED;
                    touched.push_back(uint32_t(i));
                }
                if (squared < glow[i]) glow[i] = squared;
            }
        }
    }
}

}  // namespace kw
