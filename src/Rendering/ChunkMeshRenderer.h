// Draws the world's blocks as a 16 x 16 grid of chunk meshes around the
// camera. It decides which chunks exist, creates and deletes them at a
// limited rate as the camera moves (it observes the camera), rebuilds them
// after block changes and daylight changes, and culls them against the view
// frustum. Each chunk has an entity batch beside its block mesh; the batches
// are drawn last, blended, after every chunk's blocks and contents.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "Core/Observer.h"
#include "Core/ViewDistance.h"
#include "Rendering/IVoxelRenderer.h"
#include "Rendering/Meshes/ChunkMesh.h"
#include "Rendering/OccluderColumns.h"
#include "Rendering/OccluderRaster.h"
#include "Rendering/SectionWalk.h"

namespace kw {

class Camera;
class ChunkMesh;
class EntityBatch;
class Frustum;
class IChunkContents;
class IRailShapes;
class Terrain;

constexpr int CHUNK_GRID = 16;
constexpr int CHUNK_SIZE = 16;
constexpr uint32_t FAST_START_MS = 5000;
// Lazy section builds one frame may do, over all chunks: about 3 ms of
// meshing on a slow machine.
constexpr int32_t LAZY_BUILDS_PER_FRAME = 8;
// Chunks sent between two flushes of the chunk pass.
constexpr int CHUNKS_PER_FLUSH = 12;
// Chunks this near the eye's (in chunks, either way) give the occluder
// raster boxes of 2 x 2 columns besides their 4 x 4 blocks, and the eye's
// own chunk single columns: large on the screen, the tops of their hills
// hide the most, and a box of 4 x 4 columns stops at its lowest column.
constexpr int32_t FINE_OCCLUDER_REACH = 2;

struct ChunkRequest {
    int32_t i, j;
    bool entities;  // the entity batch, not the block mesh
    int32_t y;      // changed height; -1 for every section
};

// Reach and pace by view distance.
int32_t chunkRadiusFor(int32_t viewDistance);
uint32_t stepIntervalFor(int32_t viewDistance);

class ChunkMeshRenderer : public IVoxelRenderer, public Observer<Vec3> {
public:
    // rails and contents may be null (no rail shapes, nothing standing in chunks).
    ChunkMeshRenderer(Terrain* terrain, IRailShapes* rails, Camera* camera, IChunkContents* contents,
                      const ViewSettings& view);
    ~ChunkMeshRenderer() override;

    // Queues the chunk holding pos, and its neighbour across an edge.
    void blockChanged(const BlockPos& pos) override;
    // The camera moved: schedules chunks to create and delete around it.
    void notify(const Vec3& cameraPos) override;
    bool draw(float daylight) override;

    // The steps of draw, in order (the tests drive them one by one).
    void relightStep(bool daylightChanged);
    void applyChanges();
    void creationStep(int32_t ci, int32_t cj);
    // The first draw's step: every chunk within reach of chunk (ci, cj)
    // that is missing is made at once.
    void enterStep(int32_t ci, int32_t cj);

    bool hasChunk(int32_t i, int32_t j) const { return chunks[i][j] != nullptr; }
    ChunkMesh* chunkAt(int32_t i, int32_t j) const { return chunks[i][j].get(); }
    EntityBatch* batchAt(int32_t i, int32_t j) const { return batches[i][j].get(); }
    bool isWithinReach(int32_t i, int32_t j, int32_t ci, int32_t cj) const;
    // The chunk of a world position, each coordinate truncated, then divided.
    static void cameraChunk(const Vec3& p, int32_t& ci, int32_t& cj);
    const std::deque<ChunkRequest>& getToBuild() const { return toBuild; }
    const std::deque<ChunkRequest>& getToDelete() const { return toDelete; }
    const std::vector<ChunkRequest>& getChanges() const { return changes; }
    size_t relightQueueLength() const { return relight.size(); }
    int chunkCount() const;
    // Off, for comparison: every face of every drawn section goes to GL,
    // including the world's underside, which no camera sees (chunks that
    // exist are rebuilt with it).
    void setFaceCulling(bool on);
    // On (the default): sections join neighbouring faces that look alike
    // into larger quads (Meshes/FaceMerge.h); off, for comparison, one quad
    // per face (chunks that exist are rebuilt).
    void setJoinFaces(bool on);
    // On (the default): the chunk pass draws only the sections the
    // visibility walk (SectionWalk.h) reaches from the eye and, once every
    // section in view is built, that the boxes of opaque cells in front do
    // not hide (OccluderRaster.h); off, for comparison, every section in the
    // frustum. The picture is the same.
    void setOcclusion(bool on) { occlusion = on; }
    bool getOcclusion() const { return occlusion; }
    // On (the default): chunks wholly nearer than the fog's start are drawn
    // with fog off, which leaves their pixels as they are; off, for
    // comparison, every chunk with fog.
    void setNearFogSkip(bool on) { fogSkip = on; }
    // The last frame's walk (everything reached when it did not run).
    const SectionWalk& getWalk() const { return walk; }
    // What the last frame's chunk pass sent to GL (entity batches not included).
    const ChunkDrawCounts& getChunkPassCounts() const { return chunkPassCounts; }

private:
    void createChunk(int32_t i, int32_t j);
    void deleteChunk(int32_t i, int32_t j);
    void addChange(int32_t i, int32_t j, bool entities, int32_t y);
    // Runs the visibility walk from the camera (chunk ci, cj) into counts;
    // false when it was in doubt.
    bool walkSections(const Vec3& eye, int32_t ci, int32_t cj, ChunkDrawCounts& counts);
    // Into drawMask: the reached sections of the visible chunks that the
    // occluders leave in sight (all reached ones while a section in view is
    // missing).
    void hideOccluded(ChunkDrawCounts& counts);
    // Whether the section's faces lie behind the occluders drawn into the raster.
    bool sectionHidden(const SectionGroups& groups) const;
    // Builds every missing section of the visible chunks, nearest first.
    void buildVisibleSections(ChunkDrawCounts& counts);

    // Lent to every chunk; declared first, so it outlives them.
    ChunkBuildScratch buildScratch;
    std::unique_ptr<ChunkMesh> chunks[CHUNK_GRID][CHUNK_GRID];
    std::unique_ptr<EntityBatch> batches[CHUNK_GRID][CHUNK_GRID];
    Terrain* terrain;
    IRailShapes* rails;
    Camera* camera;
    Frustum* frustum;
    IChunkContents* contents;
    std::deque<ChunkRequest> toBuild;
    std::deque<ChunkRequest> toDelete;
    std::vector<ChunkRequest> changes;
    std::deque<std::pair<int32_t, int32_t>> relight;
    bool relightQueued[CHUNK_GRID][CHUNK_GRID] = {};
    uint32_t lastStep = 0;
    uint32_t stepInterval;
    uint32_t createdAt;
    uint32_t lastRelight = 0;
    int32_t cameraY = 0;
    int32_t chunkRadius;
    int32_t stepCount = 0;
    int32_t viewDistance;
    bool buildAll;          // "performance" memory mode: every chunk and section at once
    bool entered = false;   // the first draw made everything in view
    float daylight = 1.0f;  // the level the meshes were last lit with
    bool cullFaces = true;
    bool occlusion = true;
    bool fogSkip = true;
    SectionWalk walk;
    OccluderColumns columns;
    OccluderRaster raster;
    bool rasterReady = false;  // this frame's occluders are in the raster
    uint8_t drawMask[CHUNK_GRID][CHUNK_GRID] = {};
    uint16_t walkPairs[CHUNK_GRID][WALK_SECTION_LAYERS][CHUNK_GRID] = {};
    ChunkDrawCounts chunkPassCounts;
    struct VisibleChunk {
        int32_t distance;  // squared, in chunks from the camera's chunk
        int32_t i, j;
    };
    std::vector<VisibleChunk> visible;  // kept between frames to spare the allocation
};

}  // namespace kw
