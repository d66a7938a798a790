// The block meshes of one chunk: a 16 x 16 column of the world split into
// four sections 16 blocks high, each its own static mesh so that a block
// change rebuilds one section, not the column. Sections appear either all at
// once ("performance" memory mode) or lazily while drawing, at most one per
// chunk per second with the camera's section first; rebuild keeps them
// current after block and daylight changes. Each section keeps where its
// six face groups lie, so that drawing sends GL only the groups that can
// face the eye (one range draw per run of neighbouring groups).
//
// The geometry comes from SectionBuilder through a build scratch the chunk
// renderer owns and lends to every chunk; the daylight and the memory mode
// are arguments, read by the chunk renderer. Entities are not part of a
// chunk mesh, and which chunks exist, when they are rebuilt and whether they
// are culled is the chunk renderer's business.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Geometry.h"
#include "Core/Vec.h"
#include "Framework/Mesh.h"
#include "Framework/QuadIndices.h"
#include "Rendering/Meshes/ColumnRuns.h"
#include "Rendering/Meshes/FaceGroups.h"
#include "Rendering/Meshes/SectionBuilder.h"
#include "World/Terrain.h"

namespace kw {

class Frustum;
class OccluderRaster;

// The most ranges a section's draw sends: a run per band of each layer of each group.
constexpr int MAX_FACING_RUNS = FACE_COUNT * SECTION_LAYERS * LAYER_BANDS;
// A layer seen in part with at least this many vertices has its bands tested one by one.
constexpr int32_t MIN_BANDED_VERTICES = 8 * CORNERS_PER_FACE;

constexpr uint32_t LAZY_BUILD_INTERVAL_MS = 1000;
// Bit s for section s: every section of a chunk.
constexpr unsigned ALL_SECTIONS = (1u << SECTIONS_PER_CHUNK) - 1;

// What a draw sent to GL, summed over the chunks of a frame, and the
// sections it built on the way.
struct ChunkDrawCounts {
    int64_t vertices = 0;
    int32_t drawCalls = 0;
    int32_t sectionsBuilt = 0;
    int32_t sectionsDrawn = 0;  // sections that sent at least one range
    // The visibility walk (SectionWalk.h): its own time, and the sections it
    // reached; 0 for both when it did not run.
    double walkMs = 0.0;
    int32_t sectionsReached = 0;
    // The occluder tests after the walk (OccluderRaster.h): their time,
    // drawing the raster and testing sections, layers and bands, and the
    // reached sections found hidden.
    double occluderMs = 0.0;
    int32_t sectionsOccluded = 0;
    // Layers of drawn sections' facing groups the occluders hid.
    int32_t layersOccluded = 0;
};

// Like facingRuns with culling, less the layers of each group whose faces
// lie behind the occluders (counted into layersHidden) and, of a layer
// seen in part with at least MIN_BANDED_VERTICES, the bands that do.
int facingRunsInSight(const SectionGroups& groups, const Vec3& eye, const OccluderRaster& occluders,
                      int32_t firsts[MAX_FACING_RUNS], int32_t counts[MAX_FACING_RUNS], int32_t& layersHidden);

// The builder and float buffer of section builds, and the quad indices
// sections are drawn through. Builds run one at a time, so the chunks of one
// renderer share a scratch: the buffer keeps its largest size and is never
// allocated per face or per chunk. The indices are made at the first draw
// (building needs no GL) and grow to the largest section drawn.
struct ChunkBuildScratch {
    SectionBuilder builder;
    std::vector<float> floats;
    std::unique_ptr<QuadIndices> indices;
};

class ChunkMesh {
public:
    // Blocks x0 <= x < x1, z0 <= z < z1 (x1 = x0 + 16, z1 = z0 + 16), built
    // through `scratch`, which must outlive the chunk. With
    // `buildAll` (the "performance" memory mode) every section is built at
    // once, lit by `daylight`; otherwise sections come lazily from draw.
    // `underside`: the sections also hold the bottom faces of the lowest
    // layer, which no camera sees (only for comparing against culling).
    ChunkMesh(const Terrain* terrain, ChunkBuildScratch& scratch, int32_t x0, int32_t x1, int32_t z0, int32_t z1,
              bool buildAll, float daylight, bool underside = false);
    virtual ~ChunkMesh();
    ChunkMesh(const ChunkMesh&) = delete;
    ChunkMesh& operator=(const ChunkMesh&) = delete;

    // After a change at height y: its section, and the neighbour section
    // across the boundary when y is a section's bottom or top row. y = -1
    // rebuilds every section that exists and creates none.
    void rebuild(int y, float daylight);
    // With `mayBuild`, builds a section when one is due (buildDueSection);
    // then draws every existing section whose bit is set in `sectionMask`:
    // with `cullFaces` only the faces that can face the eye of the sections
    // whose faces reach into the frustum (when one is given), else all of
    // them. Adds what it sent to counts.
    void draw(int cameraY, float daylight, const Vec3& eye, const Frustum* frustum, bool cullFaces, bool mayBuild,
              ChunkDrawCounts& counts, unsigned sectionMask = ALL_SECTIONS, const OccluderRaster* occluders = nullptr);
    // The lazy step alone: if a section is missing and more than a second has
    // passed since the last lazy build, builds the camera's section (or, when
    // that exists or lies outside the chunk, the lowest missing one). Returns
    // the section built, -1 when none.
    int buildDueSection(int cameraY, float daylight);
    // Creates section s if missing and fills it from the terrain.
    void buildSection(int s, float daylight);

    // Rebuilds the sections that exist when the choice changes.
    void setUnderside(bool on, float daylight);

    bool hasSection(int s) const { return s >= 0 && s < SECTIONS_PER_CHUNK && sections[s] != nullptr; }
    // Null when the section is not built.
    const Mesh* getSection(int s) const { return hasSection(s) ? sections[s].get() : nullptr; }
    // Where the face groups of a built section lie.
    const SectionGroups& getGroups(int s) const { return groups[s]; }
    // Which faces of section s see each other; every pair while it is not built.
    uint16_t getConnectivity(int s) const { return hasSection(s) ? groups[s].connectivity : ALL_FACE_PAIRS; }
    // The boxes of section s's opaque cells, worked out when first asked
    // after each build (none while it is not built).
    const ColumnRuns& getColumnRuns(int s) const;
    const BoundingBox& getBounds() const { return bounds; }
    uint32_t getLastLazyBuild() const { return lastLazyBuild; }

private:
    // Builds section s within the scratch builder's current chunk batch.
    void fillSection(int s);

    const Terrain* terrain;
    ChunkBuildScratch* scratch;
    int32_t x0, x1, z0, z1;
    BoundingBox bounds;
    std::unique_ptr<Mesh> sections[SECTIONS_PER_CHUNK];
    SectionGroups groups[SECTIONS_PER_CHUNK];
    mutable ColumnRuns columnRuns[SECTIONS_PER_CHUNK];
    mutable bool columnRunsCurrent[SECTIONS_PER_CHUNK] = {};
    uint32_t lastLazyBuild = 0;
    bool underside;
};

}  // namespace kw
