#include "Rendering/ChunkMeshRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <GL/gl.h>

#include "Core/ViewDistance.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Framework/Texture.h"
#include "Rendering/Daylight.h"
#include "Rendering/IChunkContents.h"
#include "Rendering/Meshes/ChunkMesh.h"
#include "Rendering/Meshes/EntityBatch.h"
#include "World/Terrain.h"

namespace kw {

int32_t chunkRadiusFor(int32_t vd) { return viewDistanceRow(vd).chunkRadius; }

uint32_t stepIntervalFor(int32_t vd) { return viewDistanceRow(vd).stepInterval; }

ChunkMeshRenderer::ChunkMeshRenderer(Terrain* terrain_, IRailShapes* rails_, Camera* camera_, IChunkContents* contents_,
                                     const ViewSettings& view)
    : terrain(terrain_),
      rails(rails_),
      camera(camera_),
      frustum(camera_->getFrustum()),
      contents(contents_),
      stepInterval(stepIntervalFor(view.viewDistance)),
      createdAt(ticks()),
      chunkRadius(chunkRadiusFor(view.viewDistance)),
      viewDistance(view.viewDistance),
      buildAll(view.buildAllChunks) {
    camera->addObserver(this);
    notify(camera->getPosition());
    if (buildAll)
        for (int32_t i = 0; i < CHUNK_GRID; ++i)
            for (int32_t j = 0; j < CHUNK_GRID; ++j)
                if (!chunks[i][j]) createChunk(i, j);
}

ChunkMeshRenderer::~ChunkMeshRenderer() = default;

void ChunkMeshRenderer::cameraChunk(const Vec3& p, int32_t& ci, int32_t& cj) {
    ci = static_cast<int32_t>(p.x) / CHUNK_SIZE;
    cj = static_cast<int32_t>(p.z) / CHUNK_SIZE;
}

bool ChunkMeshRenderer::isWithinReach(int32_t i, int32_t j, int32_t ci, int32_t cj) const {
    const int32_t di = i > ci ? i - ci : ci - i;
    const int32_t dj = j > cj ? j - cj : cj - j;
    return di <= chunkRadius && dj <= chunkRadius;
}

int ChunkMeshRenderer::chunkCount() const {
    int n = 0;
    for (const auto& column : chunks)
        for (const auto& c : column) n += c != nullptr;
    return n;
}

void ChunkMeshRenderer::setJoinFaces(bool on) {
    if (on == buildScratch.builder.getJoinFaces()) return;
    buildScratch.builder.setJoinFaces(on);
    for (auto& column : chunks)
        for (auto& c : column)
            if (c) c->rebuild(-1, daylight);
}

void ChunkMeshRenderer::setFaceCulling(bool on) {
    cullFaces = on;
    for (auto& column : chunks)
        for (auto& c : column)
            if (c) c->setUnderside(!on, daylight);
}

void ChunkMeshRenderer::createChunk(int32_t i, int32_t j) {
    chunks[i][j] =
        std::make_unique<ChunkMesh>(terrain, buildScratch, CHUNK_SIZE * i, CHUNK_SIZE * i + CHUNK_SIZE, CHUNK_SIZE * j,
                                    CHUNK_SIZE * j + CHUNK_SIZE, buildAll, daylight, !cullFaces);
    batches[i][j] = std::make_unique<EntityBatch>(terrain, rails, CHUNK_SIZE * i, CHUNK_SIZE * i + CHUNK_SIZE,
                                                  CHUNK_SIZE * j, CHUNK_SIZE * j + CHUNK_SIZE, daylight);
}

void ChunkMeshRenderer::deleteChunk(int32_t i, int32_t j) {
    chunks[i][j].reset();
    batches[i][j].reset();
}

void ChunkMeshRenderer::addChange(int32_t i, int32_t j, bool entities, int32_t y) {
    for (ChunkRequest& r : changes)
        if (r.i == i && r.j == j && r.entities == entities) {
            if (r.y != y) r.y = -1;
            return;
        }
    changes.push_back({i, j, entities, y});
}

void ChunkMeshRenderer::blockChanged(const BlockPos& pos) {
    const int32_t i = pos.x / CHUNK_SIZE, j = pos.z / CHUNK_SIZE;
    const int32_t lx = pos.x % CHUNK_SIZE, lz = pos.z % CHUNK_SIZE;
    const bool entities = terrain->isEntityChange();
    addChange(i, j, entities, pos.y);
    // A rail's shape follows its neighbours, so an entity change also
    // refreshes the entity batch across the edge.
    auto neighbour = [&](int32_t ni, int32_t nj) {
        addChange(ni, nj, false, -1);
        if (entities) addChange(ni, nj, true, -1);
    };
    if (lx == 0 && i > 0)
        neighbour(i - 1, j);
    else if (lx == CHUNK_SIZE - 1 && i < CHUNK_GRID - 1)
        neighbour(i + 1, j);
    if (lz == 0 && j > 0)
        neighbour(i, j - 1);
    else if (lz == CHUNK_SIZE - 1 && j < CHUNK_GRID - 1)
        neighbour(i, j + 1);
}

void ChunkMeshRenderer::notify(const Vec3& cameraPos) {
    if (buildAll) return;
    cameraY = static_cast<int32_t>(cameraPos.y);
    int32_t ci, cj;
    cameraChunk(cameraPos, ci, cj);
    if (ci < 0 || ci >= CHUNK_GRID || cj < 0 || cj >= CHUNK_GRID) return;
    if (!chunks[ci][cj]) createChunk(ci, cj);
    auto visit = [&](int32_t i, int32_t j, int32_t n) {
        if (i < 0 || i >= CHUNK_GRID || j < 0 || j >= CHUNK_GRID) return;
        if (n <= chunkRadius) {
            if (!chunks[i][j]) toBuild.push_back({i, j, false, -1});
        } else if (chunks[i][j]) {
            toDelete.push_back({i, j, false, -1});
        }
    };
    for (int32_t n = 1; n <= chunkRadius + 1; ++n) {
        for (int32_t j = cj - n; j <= cj + n; ++j) visit(ci - n, j, n);
        for (int32_t j = cj - n; j <= cj + n; ++j) visit(ci + n, j, n);
        for (int32_t i = ci - n + 1; i <= ci + n - 1; ++i) visit(i, cj - n, n);
        for (int32_t i = ci - n + 1; i <= ci + n - 1; ++i) visit(i, cj + n, n);
    }
}

void ChunkMeshRenderer::relightStep(bool daylightChanged) {
    if (daylightChanged) {
        for (int32_t i = 0; i < CHUNK_GRID; ++i)
            for (int32_t j = 0; j < CHUNK_GRID; ++j)
                // A chunk still waiting from an earlier change is relit once, with the newest daylight.
                if (chunks[i][j] && !relightQueued[i][j]) {
                    relight.emplace_back(i, j);
                    relightQueued[i][j] = true;
                }
    }
    const uint32_t now = ticks();
    if (!relight.empty() && now - lastRelight > stepInterval) {
        const auto chunkIndex = relight.front();
        if (ChunkMesh* c = chunks[chunkIndex.first][chunkIndex.second].get()) c->rebuild(-1, daylight);
        if (EntityBatch* b = batches[chunkIndex.first][chunkIndex.second].get()) b->build(daylight);
        relightQueued[chunkIndex.first][chunkIndex.second] = false;
        relight.pop_front();
        lastRelight = now;
    }
}

void ChunkMeshRenderer::applyChanges() {
    for (const ChunkRequest& r : changes) {
        ChunkMesh* c = chunks[r.i][r.j].get();
        EntityBatch* b = batches[r.i][r.j].get();
        if (!c || !b) continue;
        if (r.entities)
            b->build(daylight);
        else
            c->rebuild(r.y, daylight);
    }
    changes.clear();
}

void ChunkMeshRenderer::creationStep(int32_t ci, int32_t cj) {
    const uint32_t now = ticks();
    if (now - lastStep >= stepInterval || now - createdAt < FAST_START_MS) {
        stepCount = 0;
        lastStep = now;
    }
    while (!toBuild.empty()) {
        if (stepCount > 0) return;
        const ChunkRequest r = toBuild.front();
        toBuild.pop_front();
        if (!chunks[r.i][r.j] && isWithinReach(r.i, r.j, ci, cj)) {
            createChunk(r.i, r.j);
            ++stepCount;
        }
    }
    while (!toDelete.empty()) {
        if (stepCount > 0) return;
        const ChunkRequest r = toDelete.front();
        toDelete.pop_front();
        if (chunks[r.i][r.j] && !isWithinReach(r.i, r.j, ci, cj)) {
            deleteChunk(r.i, r.j);
            ++stepCount;
        }
    }
}

void ChunkMeshRenderer::enterStep(int32_t ci, int32_t cj) {
    for (int32_t i = 0; i < CHUNK_GRID; ++i)
        for (int32_t j = 0; j < CHUNK_GRID; ++j)
            if (!chunks[i][j] && isWithinReach(i, j, ci, cj)) createChunk(i, j);
}

void ChunkMeshRenderer::buildVisibleSections(ChunkDrawCounts& counts) {
    for (const VisibleChunk& v : visible) {
        ChunkMesh& c = *chunks[v.i][v.j];
        for (int s = 0; s < SECTIONS_PER_CHUNK; ++s)
            if (!c.hasSection(s)) {
                c.buildSection(s, daylight);
                ++counts.sectionsBuilt;
            }
    }
}

bool ChunkMeshRenderer::walkSections(const Vec3& eye, int32_t ci, int32_t cj, ChunkDrawCounts& counts) {
    static_assert(CHUNK_GRID == WALK_COLUMNS && SECTIONS_PER_CHUNK == WALK_SECTION_LAYERS &&
                      CHUNK_SIZE == WALK_SECTION_SIZE && SECTION_HEIGHT == WALK_SECTION_SIZE,
                  "the walk's grid is the chunk grid");
    const auto start = std::chrono::steady_clock::now();
    SectionWalkInput in;
    in.eye = eye;
    in.i0 = std::max(ci - chunkRadius, 0);
    in.i1 = std::min(ci + chunkRadius, CHUNK_GRID - 1);
    in.j0 = std::max(cj - chunkRadius, 0);
    in.j1 = std::min(cj + chunkRadius, CHUNK_GRID - 1);
    for (int32_t i = in.i0; i <= in.i1; ++i)
        for (int32_t j = in.j0; j <= in.j1; ++j) {
            const ChunkMesh* c = chunks[i][j].get();
            for (int s = 0; s < SECTIONS_PER_CHUNK; ++s)
                walkPairs[i][s][j] = c ? c->getConnectivity(s) : ALL_FACE_PAIRS;
        }
    in.connectivity = walkPairs;
    in.frustum = frustum;
    // The near plane's corners: near * sqrt(1 + 1 / p00^2 + 1 / p11^2) from
    // the eye; twice that, for any rounding.
    const Mat4x4& p = camera->projection;
    const float nearZ = p.get(2, 3) / (p.get(2, 2) - 1.0f);
    const float sx = 1.0f / p.get(0, 0), sy = 1.0f / p.get(1, 1);
    in.nearReach = 2.0f * std::fabs(nearZ) * std::sqrt(1.0f + sx * sx + sy * sy);
    const int32_t x = int32_t(std::floor(eye.x)), y = int32_t(std::floor(eye.y)), z = int32_t(std::floor(eye.z));
    in.eyeInOpaqueCell = Terrain::inBounds(x, y, z) && blocksSight(terrain->getBlock(x, y, z));
    const bool walked = walk.run(in);
    counts.sectionsReached = walk.reachedCount();
    counts.walkMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return walked;
}

bool ChunkMeshRenderer::sectionHidden(const SectionGroups& g) const {
    const BoundingBox faces(Vec3(float(g.lo[0]), float(g.lo[1]), float(g.lo[2])),
                            Vec3(float(g.hi[0]), float(g.hi[1]), float(g.hi[2])));
    if (raster.isHidden(faces)) return true;
    // Else hidden when the faces of every block of 4 x 4 columns are, each
    // block's box within the box of all faces.
    for (int bx = 0; bx < 4; ++bx)
        for (int bz = 0; bz < 4; ++bz) {
            if (g.blockLo[bx][bz] >= g.blockHi[bx][bz]) continue;
            const float x = float(g.origin[0] + 4 * bx), z = float(g.origin[2] + 4 * bz), y = float(g.origin[1]);
            const BoundingBox block(
                Vec3(std::max(x, faces.min.x), y + float(g.blockLo[bx][bz]), std::max(z, faces.min.z)),
                Vec3(std::min(x + 4.0f, faces.max.x), y + float(g.blockHi[bx][bz]), std::min(z + 4.0f, faces.max.z)));
            if (!raster.isHidden(block)) return false;
        }
    return true;
}

void ChunkMeshRenderer::hideOccluded(ChunkDrawCounts& counts) {
    const auto start = std::chrono::steady_clock::now();
    // An occluder hides only what lies behind cells that are drawn as they
    // are: with a section in view missing, a line of sight could pass its
    // undrawn cells and find the occluder's faces culled.
    bool allBuilt = true;
    for (const VisibleChunk& v : visible) {
        drawMask[v.i][v.j] = walk.reachedSections(v.i, v.j);
        for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) allBuilt = allBuilt && chunks[v.i][v.j]->hasSection(s);
    }
    if (!allBuilt) return;
    // Seen from above the world, terrain hides little (a tenth of the
    // flight's vertices), and the occluders cost there three to five times
    // what they cost standing.
    if (camera->getPosition().y >= float(TERRAIN_SIZE_Y)) return;
    rasterReady = true;
    // Every built section's opaque cells may hide what lies behind them,
    // reached by the walk or not.
    raster.begin(camera->view, camera->projection);
    columns.clear();
    auto runsOf = [&](const VisibleChunk& v, const ColumnRuns* sections[SECTIONS_PER_CHUNK]) {
        for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) sections[s] = &chunks[v.i][v.j]->getColumnRuns(s);
    };
    for (const VisibleChunk& v : visible) {
        const ColumnRuns* sections[SECTIONS_PER_CHUNK];
        runsOf(v, sections);
        columns.addChunk(v.i, v.j, sections);
    }
    auto add = [&](const Vec3& lo, const Vec3& hi) { raster.addOccluder(lo, hi); };
    // Nearest chunks first: a box that nearer ones already cover costs little.
    for (const VisibleChunk& v : visible) {
        if (v.distance <= FINE_OCCLUDER_REACH * FINE_OCCLUDER_REACH) {
            const ColumnRuns* sections[SECTIONS_PER_CHUNK];
            runsOf(v, sections);
            OccluderColumns::forEachFineBox(v.i, v.j, sections, v.distance == 0 ? 0 : 1, add);
        }
        // A chunk behind nearer occluders all over adds nothing; its boxes
        // reach a block into the +x and +z neighbours.
        const float x = float(v.i * CHUNK_SIZE), z = float(v.j * CHUNK_SIZE);
        const float reach = float(CHUNK_SIZE + OccluderColumns::BLOCK);
        if (v.distance > 0 &&
            !raster.mayGain(Vec3(x, 0.0f, z), Vec3(x + reach, float(columns.top(v.i, v.j)), z + reach)))
            continue;
        columns.forEachBox(v.i, v.j, add);
    }
    for (const VisibleChunk& v : visible) {
        const ChunkMesh& c = *chunks[v.i][v.j];
        for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) {
            if (!(drawMask[v.i][v.j] >> s & 1u)) continue;
            const SectionGroups& g = c.getGroups(s);
            if (g.lo[0] >= g.hi[0]) continue;  // no faces
            if (sectionHidden(g)) {
                drawMask[v.i][v.j] = uint8_t(drawMask[v.i][v.j] & ~(1u << s));
                ++counts.sectionsOccluded;
            }
        }
    }
    counts.occluderMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

namespace {

// GL_FOG switched off and on again, only when it changes; never on when
// the pass found it off.
class FogSwitch {
public:
    FogSwitch() : wasOn(glIsEnabled(GL_FOG) == GL_TRUE), on(wasOn) {
        // Read back rather than assumed: only linear fog leaves what lies
        // nearer than its start untouched.
        GLint mode = 0;
        GLfloat start = 0.0f, end = 0.0f;
        glGetIntegerv(GL_FOG_MODE, &mode);
        glGetFloatv(GL_FOG_START, &start);
        glGetFloatv(GL_FOG_END, &end);
        if (wasOn && mode == GL_LINEAR && end > start) clear = start;
    }
    // Distance from the eye within which the fog changes no fragment (0: none).
    float clearWithin() const { return clear; }
    void set(bool enabled) {
        enabled = enabled && wasOn;
        if (enabled == on) return;
        if (enabled)
            glEnable(GL_FOG);
        else
            glDisable(GL_FOG);
        on = enabled;
    }

private:
    const bool wasOn;
    bool on;
    float clear = 0.0f;
};

// Every point of the box lies nearer to the eye than distance.
bool wholeWithin(const BoundingBox& box, const Vec3& eye, float distance) {
    const float dx = std::max(std::fabs(eye.x - box.min.x), std::fabs(eye.x - box.max.x));
    const float dy = std::max(std::fabs(eye.y - box.min.y), std::fabs(eye.y - box.max.y));
    const float dz = std::max(std::fabs(eye.z - box.min.z), std::fabs(eye.z - box.max.z));
    return dx * dx + dy * dy + dz * dz < distance * distance;
}

// Every face of the chunk lies nearer to the eye than distance. A section
// still to be built may be built and drawn in the same call: then no.
bool facesWithin(const ChunkMesh& c, const Vec3& eye, float distance) {
    if (!(distance > 0.0f)) return false;
    for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) {
        if (!c.hasSection(s)) return false;
        const SectionGroups& g = c.getGroups(s);
        if (g.lo[0] >= g.hi[0]) continue;  // no faces
        const BoundingBox faces(Vec3(float(g.lo[0]), float(g.lo[1]), float(g.lo[2])),
                                Vec3(float(g.hi[0]), float(g.hi[1]), float(g.hi[2])));
        if (!wholeWithin(faces, eye, distance)) return false;
    }
    return true;
}

}  // namespace

bool ChunkMeshRenderer::draw(float level) {
    const bool daylightChanged = level != daylight;
    if (daylightChanged) {
        daylight = level;
        showDaylight(level, viewDistance);
    }
    relightStep(daylightChanged);
    applyChanges();
    const Vec3 camPos = camera->getPosition();
    int32_t ci, cj;
    cameraChunk(camPos, ci, cj);
    // Entering a world (a new one, a saved one, a server's), everything in
    // view is made in the first frame: a noise world's sections in view
    // take a few milliseconds to build, against seconds when spread over
    // frames.
    const bool entering = !entered && !buildAll;
    if (entering) enterStep(ci, cj);
    creationStep(ci, cj);
    frustum->update();
    std::vector<EntityBatch*> ebToDraw;
    // Visible chunks, nearest first: the depth test then turns away most
    // fragments of farther chunks before they are textured and fogged.
    visible.clear();
    for (int32_t i = 0; i < CHUNK_GRID; ++i)
        for (int32_t j = 0; j < CHUNK_GRID; ++j) {
            ChunkMesh* c = chunks[i][j].get();
            if (!c || !isWithinReach(i, j, ci, cj)) continue;
            const BoundingBox& b = c->getBounds();
            const bool inside = camPos.x >= b.min.x && camPos.x <= b.max.x && camPos.y >= b.min.y &&
                                camPos.y <= b.max.y && camPos.z >= b.min.z && camPos.z <= b.max.z;
            if (!inside && !frustum->isBoxVisible(b)) continue;
            if (batches[i][j] && !batches[i][j]->isEmpty()) ebToDraw.push_back(batches[i][j].get());
            const int32_t di = i - ci, dj = j - cj;
            visible.push_back({di * di + dj * dj, i, j});
        }
    std::stable_sort(visible.begin(), visible.end(),
                     [](const VisibleChunk& a, const VisibleChunk& b) { return a.distance < b.distance; });
    ChunkDrawCounts counts;
    if (entering) buildVisibleSections(counts);
    entered = true;
    int drawnChunks = 0;
    FogSwitch fog;
    auto drawChunk = [&](const VisibleChunk& v) {
        // A software rasterizer starts filling what it was sent at a flush:
        // the nearest chunks are then filled while farther ones are sent.
        if (++drawnChunks % CHUNKS_PER_FLUSH == 0) glFlush();
        // Sections due in many chunks at once (entering a world, a fast
        // flight) are spread over frames, nearest chunks first.
        const bool mayBuild = counts.sectionsBuilt < LAZY_BUILDS_PER_FRAME;
        const unsigned sectionMask = occlusion ? drawMask[v.i][v.j] : ALL_SECTIONS;
        ChunkMesh& c = *chunks[v.i][v.j];
        // Fog leaves every fragment nearer than where it starts as it was:
        // a chunk wholly that near is drawn without it, sparing each of its
        // fragments the fog's work.
        fog.set(!(fogSkip && facesWithin(c, camPos, fog.clearWithin())));
        c.draw(cameraY, daylight, camPos, frustum, cullFaces, mayBuild, counts, sectionMask,
               occlusion && rasterReady ? &raster : nullptr);
        fog.set(true);
    };
    // Sections take their texels from the cell texture, which repeats a
    // cell over every face a joined quad holds; GL prefers it to the map
    // while it is enabled.
    const bool cellTextured = cellTexmap != nullptr;
    if (cellTextured) {
        cellTexmap->bind();
        glEnable(GL_TEXTURE_3D);
    }
    size_t first = 0;
    rasterReady = false;
    if (occlusion) {
        if (walkSections(camPos, ci, cj, counts)) {
            // The eye's own chunk goes first with every section the walk
            // reached, and a software rasterizer fills it while the
            // occluders are worked out for the rest.
            while (first < visible.size() && visible[first].distance == 0) {
                const VisibleChunk& v = visible[first++];
                drawMask[v.i][v.j] = walk.reachedSections(v.i, v.j);
                drawChunk(v);
            }
            if (first > 0) glFlush();
            hideOccluded(counts);
        } else {
            for (const VisibleChunk& v : visible) drawMask[v.i][v.j] = walk.reachedSections(v.i, v.j);
        }
    }
    for (size_t k = first; k < visible.size(); ++k) drawChunk(visible[k]);
    if (cellTextured) glDisable(GL_TEXTURE_3D);
    chunkPassCounts = counts;
    // What stands in the chunks, with the map: after the blocks, so that the
    // pass switches textures once.
    if (contents)
        for (const VisibleChunk& v : visible) contents->drawChunk(v.i, v.j, daylight);
    // Last, so that blended sprites and glass lie over every opaque block.
    if (!ebToDraw.empty()) {
        glEnable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        for (EntityBatch* b : ebToDraw) b->draw();
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
    return daylightChanged;
}

}  // namespace kw
