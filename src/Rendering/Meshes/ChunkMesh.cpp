/*
 * Builds a chunk's section meshes and picks which of their vertex ranges to draw. Each build
 * starts the shared scratch builder on this chunk and then runs fillSection, which refreshes a
 * section's vertices and face groups together. draw may first build one missing section, then
 * narrows the work by section mask, frustum, facing and occluders before sending the remaining
 * ranges through the shared quad indices.
 */
#include "Rendering/Meshes/ChunkMesh.h"

#include <chrono>

#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Rendering/OccluderRaster.h"

namespace kw {

// Sections are drawn through the shared quad indices: a face written must be
// exactly one quad of them.
static_assert(CORNERS_PER_FACE == QUAD_VERTICES, "a section's face is one indexed quad");

ChunkMesh::ChunkMesh(const Terrain* terrain_, ChunkBuildScratch& scratch_, int32_t x0_, int32_t x1_, int32_t z0_,
                     int32_t z1_, bool buildAll, float daylight, bool underside_)
    : terrain(terrain_),
      scratch(&scratch_),
      x0(x0_),
      x1(x1_),
      z0(z0_),
      z1(z1_),
      bounds(Vec3(float(x0_), 0.0f, float(z0_)), Vec3(float(x1_), float(TERRAIN_SIZE_Y), float(z1_))),
      underside(underside_) {
    if (buildAll) {
        // One beginChunk serves all the fillSection calls that follow.
        scratch->builder.beginChunk(*terrain, x0, x1, z0, z1, daylight, underside);
        for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) fillSection(s);
    }
}

ChunkMesh::~ChunkMesh() = default;

void ChunkMesh::setUnderside(bool on, float daylight) {
    if (on == underside) return;
    // Set before the rebuild, which hands this flag to the builder.
    underside = on;
    rebuild(-1, daylight);
}

void ChunkMesh::buildSection(int s, float daylight) {
    scratch->builder.beginChunk(*terrain, x0, x1, z0, z1, daylight, underside);
    fillSection(s);
}

const ColumnRuns& ChunkMesh::getColumnRuns(int s) const {
    // Computed on demand and cached, hence the mutable fields: a const call can write here. The
    // index is not checked, so s must be a valid section.
    if (!columnRunsCurrent[s]) {
        computeColumnRuns(groups[s].opaque, columnRuns[s]);
        columnRunsCurrent[s] = true;
    }
    return columnRuns[s];
}

// Needs a beginChunk for this chunk first, since the builder is shared with other chunks.
// Out-of-range sections are ignored.
void ChunkMesh::fillSection(int s) {
    if (s < 0 || s >= SECTIONS_PER_CHUNK) return;
    // The groups are about to change, so boxes derived from the old ones must not be reused.
    columnRunsCurrent[s] = false;
    if (!sections[s]) sections[s] = std::make_unique<Mesh>(SECTION_VERTEX, true);
    const int count = scratch->builder.buildSection(s, scratch->floats, groups[s]);
    sections[s]->upload(scratch->floats.data(), count);
}

void ChunkMesh::rebuild(int y, float daylight) {
    scratch->builder.beginChunk(*terrain, x0, x1, z0, z1, daylight, underside);
    if (y == -1) {
        for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) {
            // Missing sections are left to the lazy build.
            if (sections[s]) fillSection(s);
        }
        return;
    }
    const int s = y / SECTION_HEIGHT;
    if (s < 0 || s >= SECTIONS_PER_CHUNK) return;
    // Unlike the -1 case, this creates the section if it is missing.
    fillSection(s);
    // A change at a boundary row can alter faces in the adjoining section. With 16-high sections,
    // y = 32 refills sections 2 and 1, y = 47 refills 2 and 3, and y = 40 only 2.
    if (y % SECTION_HEIGHT == 0 && s >= 1) fillSection(s - 1);
    if (y % SECTION_HEIGHT == SECTION_HEIGHT - 1 && s <= SECTIONS_PER_CHUNK - 2) fillSection(s + 1);
}

int ChunkMesh::buildDueSection(int cameraY, float daylight) {
    int firstMissing = -1;
    // Counting down leaves the lowest gap in firstMissing: with 1 and 3 missing it becomes 3, then
    // 1.
    for (int s = SECTIONS_PER_CHUNK - 1; s >= 0; --s) {
        if (!sections[s]) firstMissing = s;
    }
    if (firstMissing < 0) return -1;
    // Exactly 1000 ms still waits; 1001 builds.
    if (ticks() - lastLazyBuild <= LAZY_BUILD_INTERVAL_MS) return -1;
    // A camera at height 40 gives section 2.
    int s = cameraY / SECTION_HEIGHT;
    if (s < 0 || s >= SECTIONS_PER_CHUNK || sections[s]) s = firstMissing;
    buildSection(s, daylight);
    lastLazyBuild = ticks();
    return s;
}

void ChunkMesh::draw(int cameraY, float daylight, const Vec3& eye, const Frustum* frustum, bool cullFaces,
                     bool mayBuild, ChunkDrawCounts& counts, unsigned sectionMask, const OccluderRaster* occluders) {
    if (mayBuild && buildDueSection(cameraY, daylight) >= 0) ++counts.sectionsBuilt;
    for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) {
        // The shift binds tighter than the mask: sectionMask 5 allows sections 0 and 2.
        if (!sections[s] || !(sectionMask >> s & 1u)) continue;
        if (cullFaces && frustum) {
            // This box spans the section's faces rather than its full 16-block cube, so sparse
            // sections are rejected more often.
            const SectionGroups& g = groups[s];
            const BoundingBox box(Vec3(float(g.lo[0]), float(g.lo[1]), float(g.lo[2])),
                                  Vec3(float(g.hi[0]), float(g.hi[1]), float(g.hi[2])));
            if (!frustum->isBoxVisible(box)) continue;
        }
        // Neighbouring groups drawn together are one range; all ranges of a
        // section share one vertex-pointer set-up.
        int32_t firsts[MAX_FACING_RUNS], lengths[MAX_FACING_RUNS];
        int runs;
        // Occluders count only together with face culling; otherwise facingRuns decides alone.
        if (cullFaces && occluders) {
            const auto start = std::chrono::steady_clock::now();
            runs = facingRunsInSight(groups[s], eye, *occluders, firsts, lengths, counts.layersOccluded);
            counts.occluderMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        } else {
            runs = facingRuns(groups[s], eye, cullFaces, firsts, lengths);
        }
        if (runs == 0) continue;
        if (!scratch->indices) scratch->indices = std::make_unique<QuadIndices>();
        // Covers the whole section's quads, not just the visible ones, because a range may lie
        // anywhere in the vertex data.
        scratch->indices->cover(sections[s]->getVertexCount() / QUAD_VERTICES);
        sections[s]->drawQuadRanges(*scratch->indices, firsts, lengths, runs);
        ++counts.sectionsDrawn;
        counts.drawCalls += runs;
        for (int r = 0; r < runs; ++r) counts.vertices += lengths[r];
    }
}

int facingRunsInSight(const SectionGroups& groups, const Vec3& eye, const OccluderRaster& occluders,
                      int32_t firsts[MAX_FACING_RUNS], int32_t counts[MAX_FACING_RUNS], int32_t& layersHidden) {
    int runs = 0;
    for (int g = 0; g < FACE_COUNT; ++g) {
        int begin, end;
        // Skips a group with no layer that can face the eye; otherwise begin and end bound the
        // layers that can, end excluded.
        if (!facingLayers(groups, g, eye, begin, end)) continue;
        const int axis = GROUP_AXIS[g];
        const int u = ACROSS_AXES[axis][0], v = ACROSS_AXES[axis][1];
        // Band b's cells of layer l (the whole layer's for b = -1), a cell deep.
        auto box = [&](int l, int b) {
            int lo2[2], hi2[2];
            layerCells(groups, g, l, b, lo2, hi2);
            Vec3 lo, hi;
            // With an origin of 32 on this axis, layer 3 spans 35 to 36.
            lo[axis] = float(groups.origin[axis] + l);
            hi[axis] = lo[axis] + 1.0f;
            lo[u] = float(groups.origin[u] + lo2[0]);
            hi[u] = float(groups.origin[u] + hi2[0]);
            lo[v] = float(groups.origin[v] + lo2[1]);
            hi[v] = float(groups.origin[v] + hi2[1]);
            return BoundingBox(lo, hi);
        };
        for (int l = begin; l < end; ++l) {
            const int32_t first = groups.layerStart[g][l], count = groups.layerStart[g][l + 1] - first;
            // Empty layers are passed over before the test, so they never count as hidden.
            if (count <= 0) continue;
            // No halving: the bands below are the finer test, and cheaper.
            if (occluders.isHidden(box(l, -1), 0)) {
                ++layersHidden;
                continue;
            }
            // Small layers are sent whole, without the extra band tests.
            if (count < MIN_BANDED_VERTICES) {
                appendRun(firsts, counts, runs, first, count);
                continue;
            }
            // Seen in part: each band of the layer on its own.
            const uint16_t* starts = groups.bandStart[g][l];
            for (int b = 0; b < LAYER_BANDS; ++b) {
                const int32_t bandFirst = first + starts[b];
                // Band starts are offsets within the layer, and the last band has no successor, so
                // it ends where the layer does. With first = 400, count = 96 and a last start of
                // 72, that band runs from 472 to 496.
                const int32_t bandEnd = b + 1 < LAYER_BANDS ? first + starts[b + 1] : first + count;
                if (bandEnd <= bandFirst) continue;
                if (occluders.isHidden(box(l, b), 0)) continue;
                appendRun(firsts, counts, runs, bandFirst, bandEnd - bandFirst);
            }
        }
    }
    return runs;
}

}  // namespace kw
