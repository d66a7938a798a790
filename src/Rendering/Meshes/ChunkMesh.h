// The block meshes of one chunk: a 16 x 16 column of the world split into
// four sections 16 blocks high, each its own static mesh so that a block
// change rebuilds one section, not the column. Sections appear either all at
// once ("performance" memory mode) or lazily while drawing, at most one per
// chunk per second with the camera's section first; rebuild keeps them
// current after block and daylight changes.
//
// The geometry comes from SectionBuilder through one scratch buffer shared by
// every chunk. Entities are not part of a chunk mesh, and which chunks exist,
// when they are rebuilt and whether they are culled is the chunk renderer's
// business.
#pragma once

#include <cstdint>
#include <memory>

#include "Framework/Geometry.h"
#include "Framework/Mesh.h"
#include "Rendering/Meshes/SectionBuilder.h"
#include "World/Terrain.h"

namespace kw {

constexpr uint32_t LAZY_BUILD_INTERVAL_MS = 1000;

class ChunkMesh {
public:
    // Blocks x0 <= x < x1, z0 <= z < z1 (x1 = x0 + 16, z1 = z0 + 16).
    ChunkMesh(const Terrain* terrain, int32_t x0, int32_t x1, int32_t z0, int32_t z1);
    virtual ~ChunkMesh();
    ChunkMesh(const ChunkMesh&) = delete;
    ChunkMesh& operator=(const ChunkMesh&) = delete;

    // After a change at height y: its section, and the neighbour section
    // across the boundary when y is a section's bottom or top row. y = -1
    // rebuilds every section that exists and creates none.
    void rebuild(int y);
    // Builds a section when one is due (buildDueSection), then draws every
    // existing section once.
    void draw(int cameraY);
    // The lazy step alone: if a section is missing and more than a second has
    // passed since the last lazy build, builds the camera's section (or, when
    // that exists or lies outside the chunk, the lowest missing one). Returns
    // the section built, -1 when none.
    int buildDueSection(int cameraY);
    // Creates section s if missing and fills it from the terrain.
    void buildSection(int s);

    bool hasSection(int s) const { return s >= 0 && s < SECTIONS_PER_CHUNK && sections[s] != nullptr; }
    // Null when the section is not built.
    const Mesh* getSection(int s) const { return hasSection(s) ? sections[s].get() : nullptr; }
    const BoundingBox& getBounds() const { return bounds; }
    int32_t getX0() const { return x0; }
    int32_t getZ0() const { return z0; }
    uint32_t getLastLazyBuild() const { return lastLazyBuild; }

private:
    // Builds section s within the shared builder's current chunk batch.
    void fillSection(int s);

    const Terrain* terrain;
    int32_t x0, x1, z0, z1;
    BoundingBox bounds;
    std::unique_ptr<Mesh> sections[SECTIONS_PER_CHUNK];
    uint32_t lastLazyBuild = 0;
};

}  // namespace kw
