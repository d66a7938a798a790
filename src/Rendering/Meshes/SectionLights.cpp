#include "Rendering/Meshes/SectionLights.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Rendering/Meshes/SectionBuilder.h"

namespace kw {

namespace {

// A light's floor centre is (lx + 0.5, ly, lz + 0.5); it comes within
// LIGHT_REACH of a corner of block (x, y, z) only when x - 2 <= lx <= x + 2,
// z - 2 <= lz <= z + 2 and y - 2 <= ly <= y + 3.
constexpr int32_t REACH_XZ = 2;
constexpr int32_t REACH_BELOW = 2;
constexpr int32_t REACH_ABOVE = 3;
constexpr float NO_LIGHT = 256.0f;
// LIGHT_REACH squared, in quarter units.
constexpr int32_t MAX_QUARTERS = 16;

}  // namespace

void SectionLights::beginChunk(const Terrain& terrain_, int32_t x0_, int32_t x1_, int32_t z0_, int32_t z1_) {
    terrain = &terrain_;
    x0 = x0_;
    x1 = x1_;
    z0 = z0_;
    z1 = z1_;
    chunkCollected = false;
    chunkLights.clear();
    beginSection(0);
}

void SectionLights::beginSection(int section) {
    y0 = section * SECTION_HEIGHT;
    y1 = y0 + SECTION_HEIGHT - 1;
    collected = false;
    lights.clear();
    selected.clear();
}

void SectionLights::collectChunk() {
    chunkCollected = true;
    // One well-predicted branch per entity: a world's lights are scattered,
    // and a branch per coordinate test would often guess wrong.
    const uint32_t spanX = uint32_t(x1 - 1 - x0 + 2 * REACH_XZ);
    const uint32_t spanZ = uint32_t(z1 - 1 - z0 + 2 * REACH_XZ);
    for (const Entity& e : terrain->allEntities()) {
        const bool near = (uint32_t(e.x - (x0 - REACH_XZ)) <= spanX) & (uint32_t(e.z - (z0 - REACH_XZ)) <= spanZ) &
                          (e.type == ENTITY_LIGHT);
        if (near) chunkLights.push_back({e.x, e.y, e.z, e.dir});
    }
}

void SectionLights::collect() {
    collected = true;
    if (!chunkCollected) collectChunk();
    for (const Light& l : chunkLights) {
        if (l.y >= y0 - REACH_BELOW && l.y <= y1 + REACH_ABOVE) lights.push_back(l);
    }
    // Bucket the lights by the columns they reach: count, then fill.
    const int32_t depth = z1 - z0;
    const size_t columns = size_t(x1 - x0) * size_t(depth);
    columnStart.assign(columns + 1, 0);
    columnLights.clear();
    if (lights.empty()) return;
    auto forEachColumn = [&](const Light& l, auto&& visit) {
        for (int32_t x = std::max(x0, l.x - REACH_XZ); x <= std::min(x1 - 1, l.x + REACH_XZ); ++x) {
            for (int32_t z = std::max(z0, l.z - REACH_XZ); z <= std::min(z1 - 1, l.z + REACH_XZ); ++z) {
                visit(size_t(x - x0) * size_t(depth) + size_t(z - z0));
            }
        }
    };
    for (const Light& l : lights) forEachColumn(l, [&](size_t c) { ++columnStart[c + 1]; });
    for (size_t c = 0; c < columns; ++c) columnStart[c + 1] += columnStart[c];
    columnLights.resize(columnStart[columns]);
    std::vector<uint32_t> fill(columnStart.begin(), columnStart.end() - 1);
    for (size_t i = 0; i < lights.size(); ++i) {
        forEachColumn(lights[i], [&](size_t c) { columnLights[fill[c]++] = uint32_t(i); });
    }
}

bool SectionLights::selectInColumn(size_t column, int32_t x, int32_t y, int32_t z) {
    selected.clear();
    int32_t closest = MAX_QUARTERS + 1;
    for (uint32_t i = columnStart[column]; i < columnStart[column + 1]; ++i) {
        const Light& l = lights[columnLights[i]];
        // Squared distance from the light's floor centre to the block's unit
        // cube, in quarters (exact). A light beyond the reach of the cube is
        // beyond the reach of each of its corners and can be left out.
        const int32_t ax = std::abs(l.x - x), az = std::abs(l.z - z);
        const int32_t hx = ax == 0 ? 0 : 2 * ax - 1;  // in half units
        const int32_t hz = az == 0 ? 0 : 2 * az - 1;
        const int32_t dy = l.y < y ? y - l.y : (l.y > y + 1 ? l.y - y - 1 : 0);
        const int32_t quarters = hx * hx + hz * hz + 4 * dy * dy;
        if (quarters > MAX_QUARTERS) continue;
        selected.push_back(l);
        closest = std::min(closest, quarters);
    }
    // The corners' glow computes d * d from a rounded root; the small margin
    // keeps the bound above any such rounding.
    maxGlow = 1.0f - (float(closest) / 4.0f / 2.0f) * 0.25f + 1e-5f;
    return !selected.empty();
}

float SectionLights::nearest(float px, float py, float pz) const {
    // Compared squared, rooted once: the root of the smallest square is the
    // smallest root, so the result equals the scan over every light.
    float bestSquared = -1.0f;
    for (const Light& l : selected) {
        if ((l.dir == FACE_NEG_X && px > l.x) || (l.dir == FACE_POS_X && px < l.x) ||
            (l.dir == FACE_POS_Z && pz < l.z) || (l.dir == FACE_NEG_Z && pz > l.z)) {
            continue;
        }
        const Vec3 d(l.x + 0.5f - px, l.y - py, l.z + 0.5f - pz);
        const float squared = d.lengthSquared();
        if (bestSquared < 0.0f || squared < bestSquared) bestSquared = squared;
    }
    return bestSquared < 0.0f ? NO_LIGHT : std::sqrt(bestSquared);
}

}  // namespace kw
