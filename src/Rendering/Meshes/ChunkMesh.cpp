#include "Rendering/Meshes/ChunkMesh.h"

#include <vector>

#include "Framework/Clock.h"

namespace kw {

namespace {

// One build at a time, so every chunk shares the builder and its buffer; the
// buffer keeps its largest size and is never allocated per face.
struct SharedScratch {
    SectionBuilder builder;
    std::vector<float> floats;
};

SharedScratch& scratch() {
    static SharedScratch shared;
    return shared;
}

}  // namespace

ChunkMesh::ChunkMesh(const Terrain* terrain_, int32_t x0_, int32_t x1_, int32_t z0_, int32_t z1_, bool buildAll,
                     float daylight)
    : terrain(terrain_),
      x0(x0_),
      x1(x1_),
      z0(z0_),
      z1(z1_),
      bounds(Vec3(float(x0_), 0.0f, float(z0_)), Vec3(float(x1_), float(TERRAIN_SIZE_Y), float(z1_))) {
    if (buildAll) {
        scratch().builder.beginChunk(*terrain, x0, x1, z0, z1, daylight);
        for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) fillSection(s);
    }
}

ChunkMesh::~ChunkMesh() = default;

void ChunkMesh::buildSection(int s, float daylight) {
    scratch().builder.beginChunk(*terrain, x0, x1, z0, z1, daylight);
    fillSection(s);
}

void ChunkMesh::fillSection(int s) {
    if (s < 0 || s >= SECTIONS_PER_CHUNK) return;
    if (!sections[s]) sections[s] = std::make_unique<Mesh>(true);
    SharedScratch& shared = scratch();
    const int count = shared.builder.buildSection(s, shared.floats, groups[s]);
    sections[s]->upload(shared.floats.data(), count);
}

void ChunkMesh::rebuild(int y, float daylight) {
    scratch().builder.beginChunk(*terrain, x0, x1, z0, z1, daylight);
    if (y == -1) {
        for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) {
            if (sections[s]) fillSection(s);
        }
        return;
    }
    const int s = y / SECTION_HEIGHT;
    if (s < 0 || s >= SECTIONS_PER_CHUNK) return;
    fillSection(s);
    if (y % SECTION_HEIGHT == 0 && s >= 1) fillSection(s - 1);
    if (y % SECTION_HEIGHT == SECTION_HEIGHT - 1 && s <= SECTIONS_PER_CHUNK - 2) fillSection(s + 1);
}

int ChunkMesh::buildDueSection(int cameraY, float daylight) {
    int firstMissing = -1;
    for (int s = SECTIONS_PER_CHUNK - 1; s >= 0; --s) {
        if (!sections[s]) firstMissing = s;
    }
    if (firstMissing < 0) return -1;
    if (ticks() - lastLazyBuild <= LAZY_BUILD_INTERVAL_MS) return -1;
    int s = cameraY / SECTION_HEIGHT;
    if (s < 0 || s >= SECTIONS_PER_CHUNK || sections[s]) s = firstMissing;
    buildSection(s, daylight);
    lastLazyBuild = ticks();
    return s;
}

void ChunkMesh::draw(int cameraY, float daylight, const Vec3& eye, bool cullFaces, ChunkDrawCounts& counts) {
    buildDueSection(cameraY, daylight);
    for (int s = 0; s < SECTIONS_PER_CHUNK; ++s) {
        if (!sections[s]) continue;
        const SectionGroups& g = groups[s];
        const unsigned drawn = cullFaces ? facingGroups(g, eye) : ALL_GROUPS;
        // Groups lie one after the other: neighbours drawn together are one range.
        int32_t runFirst = 0, runCount = 0;
        auto flush = [&]() {
            if (runCount == 0) return;
            sections[s]->drawRange(runFirst, runCount);
            counts.vertices += runCount;
            ++counts.drawCalls;
            runCount = 0;
        };
        for (int f = 0; f < FACE_COUNT; ++f) {
            if (g.count[f] == 0) continue;
            if (drawn & (1u << f)) {
                if (runCount == 0) runFirst = g.first[f];
                runCount += g.count[f];
            } else {
                flush();
            }
        }
        flush();
    }
}

}  // namespace kw
