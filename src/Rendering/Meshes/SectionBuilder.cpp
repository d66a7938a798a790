#include "Rendering/Meshes/SectionBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Rendering/Meshes/CubeVertices.h"
#include "Rendering/Meshes/FaceMerge.h"
#include "Rendering/Meshes/SectionConnectivity.h"

namespace kw {

namespace {

constexpr int MAX_CELL_FLOATS = MAX_CELL_VERTICES * SECTION_COMPS;
constexpr size_t X_STRIDE = size_t(TERRAIN_SIZE_Y) * TERRAIN_SIZE_Z;
constexpr size_t Y_STRIDE = TERRAIN_SIZE_Z;

// The block table's answers packed one byte per value, so the hot loop
// reads six neighbours from one small array.
struct ValueTables {
    uint8_t seeThrough[256];  // hides no neighbour's face
    uint8_t drawn[256];       // cubes and fences; air and entity placeholders are not
    uint8_t fence[256];
    ValueTables() {
        for (int v = 0; v < 256; ++v) {
            const BlockRow& row = blockRow(uint8_t(v));
            seeThrough[v] = !row.blocksSight;
            drawn[v] = row.drawn;
            fence[v] = row.kind == BlockKind::Fence;
        }
    }
};
const ValueTables TABLES;

// By face index: the VisibleFaces flag and the face factor (the cell in front is FACE_OFFSET).
constexpr int VIS_OF_FACE[FACE_COUNT] = {VIS_POS_Z, VIS_NEG_Z, VIS_NEG_X, VIS_POS_X, VIS_BOTTOM, VIS_TOP};
constexpr float FACE_FACTOR[FACE_COUNT] = {0.6f, 0.6f, 0.8f, 0.8f, 0.5f, 1.0f};

constexpr float ROOF_SHADOW = 0.5f;

// Fence faces by the box side they lie on; each row gives, per corner,
// whether x, y, z take the box's high (1) or low (0) bound. Counter-clockwise
// from outside: sides from their lower left, the top from (min x, max z), the
// bottom from (min x, min z).
enum FenceFace { FENCE_POS_Z, FENCE_NEG_Z, FENCE_NEG_X, FENCE_POS_X, FENCE_TOP, FENCE_BOTTOM };
constexpr uint8_t FENCE_CORNERS[6][4][3] = {
    {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}},
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}},
    {{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
};
constexpr float FENCE_SHADE[6] = {0.4f, 0.4f, 0.2f, 0.2f, 0.0f, 0.5f};
// The whole cell on every fence face, its top row along the face's first edge.
constexpr float FENCE_TEX[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The face group of each fence face.
constexpr int FENCE_GROUP[6] = {FACE_POS_Z, FACE_NEG_Z, FACE_NEG_X, FACE_POS_X, FACE_TOP, FACE_BOTTOM};

constexpr int POST_FACES[6] = {FENCE_POS_Z, FENCE_NEG_Z, FENCE_NEG_X, FENCE_POS_X, FENCE_TOP, FENCE_BOTTOM};
constexpr int X_ARM_FACES[4] = {FENCE_POS_Z, FENCE_NEG_Z, FENCE_TOP, FENCE_BOTTOM};
constexpr int Z_ARM_FACES[4] = {FENCE_NEG_X, FENCE_POS_X, FENCE_TOP, FENCE_BOTTOM};

inline float* putVertex(float* w, float x, float y, float z, float s, float t, float layer, float c) {
    w[0] = x;
    w[1] = y;
    w[2] = z;
    w[3] = s;
    w[4] = t;
    w[5] = layer;
    w[6] = c;
    w[7] = c;
    w[8] = c;
    w[9] = 1.0f;
    return w + SECTION_COMPS;
}

// A whole face's texture corner k (as texCorner): s and t just inside 0 and 1.
inline void faceTexCorner(int k, float& s, float& t) {
    s = (k == 2 || k == 3) ? 1.0f - SECTION_TEX_INSET : SECTION_TEX_INSET;
    t = (k == 1 || k == 2) ? 1.0f - SECTION_TEX_INSET : SECTION_TEX_INSET;
}

}  // namespace

void SectionBuilder::beginChunk(const Terrain& terrain_, int32_t x0_, int32_t x1_, int32_t z0_, int32_t z1_,
                                float daylight, bool underside) {
    terrain = &terrain_;
    day = daylight;
    withUnderside = underside;
    // Layers are counted from the chunk's own corner, also where the grid's edge cuts it.
    origin[0] = x0_;
    origin[2] = z0_;
    x0 = std::max(x0_, 0);
    z0 = std::max(z0_, 0);
    x1 = std::min({x1_, x0_ + SECTION_LAYERS, TERRAIN_SIZE_X});
    z1 = std::min({z1_, z0_ + SECTION_LAYERS, TERRAIN_SIZE_Z});
    if (x0 < x1 && z0 < z1) lights.beginChunk(terrain_, x0, x1, z0, z1);
}

namespace {

constexpr int QUAD_FLOATS = CORNERS_PER_FACE * SECTION_COMPS;

// Where the bands of layer l of group g start and which cells their faces
// lie in, read off the layer's quads (in row order) once it is built: that
// costs a build less than keeping count face by face. A quad's cell across
// the layer is where the middle of its first and third corner lies, for
// cubes and fence parts alike. Kept out of line: inlined, it slowed the
// cell loop it sits beside by more than its own cost.
__attribute__((noinline)) void measureBands(const float* floats, int quads, int axis, const int32_t origin[3],
                                            SectionGroups& layout, int g, int l) {
    const int u = ACROSS_AXES[axis][0], v = ACROSS_AXES[axis][1];
    const float ou = float(origin[u]), ov = float(origin[v]);
    unsigned rows = 0;
    uint64_t across = 0;  // 16 bits per band
    uint16_t* starts = layout.bandStart[g][l];
    starts[0] = 0;
    int nextBand = 1;
    for (int q = 0; q < quads; ++q) {
        const float* a = floats + q * QUAD_FLOATS;
        const float* c = a + 2 * SECTION_COMPS;
        // The cells from the quad's low corner to its high corner, a hair
        // inside both (a joined quad reaches a hair beyond its cells, a
        // fence part is at least a quarter cell wide): a cube face or fence
        // part lies in one cell, a joined quad (FaceMerge.h) in several of
        // one band.
        constexpr float HAIR = 0.01f;
        const int lu = int(std::floor(std::min(a[u], c[u]) - ou + HAIR));
        const int hu = int(std::ceil(std::max(a[u], c[u]) - ou - HAIR));
        const int lv = int(std::floor(std::min(a[v], c[v]) - ov + HAIR));
        const int hv = int(std::ceil(std::max(a[v], c[v]) - ov - HAIR));
        const int cu = std::clamp(lu, 0, SECTION_LAYERS - 1), cv = std::clamp(lv, 0, SECTION_LAYERS - 1);
        const int nu = std::clamp(hu - cu, 1, SECTION_LAYERS - cu), nv = std::clamp(hv - cv, 1, SECTION_LAYERS - cv);
        const int band = cu / LAYER_BAND_ROWS;
        while (nextBand <= band) starts[nextBand++] = uint16_t(q * CORNERS_PER_FACE);
        rows |= ((1u << nu) - 1u) << cu;
        across |= uint64_t((1u << nv) - 1u) << (band * SECTION_LAYERS + cv);
    }
    while (nextBand < LAYER_BANDS) starts[nextBand++] = uint16_t(quads * CORNERS_PER_FACE);
    layout.layerRows[g][l] = uint16_t(rows);
    for (int b = 0; b < LAYER_BANDS; ++b) layout.bandAcross[g][l][b] = uint16_t(across >> (b * SECTION_LAYERS));
}

}  // namespace

SectionBuilder::Layer& SectionBuilder::layerOf(int g, int32_t x, int32_t y, int32_t z) {
    const int axis = GROUP_AXIS[g];
    const int32_t c = axis == 0 ? x : axis == 1 ? y : z;
    return layers[g][c - origin[axis]];
}

void SectionBuilder::beginCell(int32_t x, int32_t y, int32_t z) {
    const int32_t c[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], c[a]);
        hi[a] = std::max(hi[a], c[a] + 1);
    }
    const int bx = (x - origin[0]) / 4, bz = (z - origin[2]) / 4;
    const uint8_t ly = uint8_t(y - origin[1]);
    blockLo[bx][bz] = std::min(blockLo[bx][bz], ly);
    blockHi[bx][bz] = std::max(blockHi[bx][bz], uint8_t(ly + 1));
}

void SectionBuilder::grow(Layer& l) {
    const size_t used = size_t(l.write - l.floats.data());
    l.floats.resize(std::max(l.floats.size() * 2, used + 2 * MAX_CELL_FLOATS));
    l.write = l.floats.data() + used;
    l.limit = l.floats.data() + l.floats.size() - MAX_CELL_FLOATS;
}

int SectionBuilder::buildSection(int section, std::vector<float>& out, SectionGroups& layout) {
    if (!terrain || section < 0 || section >= SECTIONS_PER_CHUNK || x0 >= x1 || z0 >= z1) {
        layout = SectionGroups();
        return 0;
    }
    lights.beginSection(section);
    const uint8_t* blocks = terrain->rawBlocks();
    const int32_t yBegin = section * SECTION_HEIGHT;
    const int32_t yEnd = yBegin + SECTION_HEIGHT;
    origin[1] = yBegin;
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::numeric_limits<int32_t>::max();
        hi[a] = std::numeric_limits<int32_t>::min();
    }
    std::memset(blockLo, SECTION_LAYERS, sizeof blockLo);
    std::memset(blockHi, 0, sizeof blockHi);
    for (int g = 0; g < FACE_COUNT; ++g) {
        for (Layer& l : layers[g]) {
            if (l.floats.size() < 2 * size_t(MAX_CELL_FLOATS)) l.floats.resize(2 * MAX_CELL_FLOATS);
            l.write = l.floats.data();
            l.limit = l.floats.data() + l.floats.size() - MAX_CELL_FLOATS;
        }
        planes[g] =
            GROUP_FACES_UP[g] ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }

    for (int32_t x = x0; x < x1; ++x) {
        for (int32_t y = yBegin; y < yEnd; ++y) {
            const uint8_t* row = blocks + size_t(x) * X_STRIDE + size_t(y) * Y_STRIDE;
            // Most rows above ground are empty: skip them eight cells at a time.
            int32_t z = z0;
            while (z < z1) {
                if (z + 8 <= z1) {
                    uint64_t eight;
                    std::memcpy(&eight, row + z, 8);
                    if (eight == 0) {
                        z += 8;
                        continue;
                    }
                }
                const uint8_t v = row[z];
                if (!TABLES.drawn[v]) {
                    ++z;
                    continue;
                }
                if (TABLES.fence[v]) {
                    beginCell(x, y, z);
                    addFence(x, y, z);
                } else {
                    const uint8_t* cell = row + z;
                    uint8_t visible[6];
                    visible[VIS_POS_Z] = z == TERRAIN_SIZE_Z - 1 || TABLES.seeThrough[cell[1]];
                    visible[VIS_NEG_Z] = z == 0 || TABLES.seeThrough[cell[-1]];
                    // The world's underside is never seen: the camera stays above it.
                    visible[VIS_BOTTOM] = y == 0 ? withUnderside : TABLES.seeThrough[cell[-ptrdiff_t(Y_STRIDE)]];
                    visible[VIS_TOP] = y == TERRAIN_SIZE_Y - 1 || TABLES.seeThrough[cell[Y_STRIDE]];
                    visible[VIS_NEG_X] = x == 0 || TABLES.seeThrough[cell[-ptrdiff_t(X_STRIDE)]];
                    visible[VIS_POS_X] = x == TERRAIN_SIZE_X - 1 || TABLES.seeThrough[cell[X_STRIDE]];
                    if (visible[0] | visible[1] | visible[2] | visible[3] | visible[4] | visible[5]) {
                        beginCell(x, y, z);
                        addCube(x, y, z, v, visible);
                    }
                }
                ++z;
            }
        }
    }

    int total = 0;
    for (const auto& group : layers)
        for (const Layer& l : group) total += int(l.write - l.floats.data());
    if (out.size() < size_t(total)) out.resize(size_t(total));
    int written = 0;
    for (int g = 0; g < FACE_COUNT; ++g) {
        for (int i = 0; i < SECTION_LAYERS; ++i) {
            Layer& l = layers[g][i];
            layout.layerStart[g][i] = written / SECTION_COMPS;
            int n = int(l.write - l.floats.data());
            if (joinFaces && n > QUAD_FLOATS)
                n = mergeLayerFaces(l.floats.data(), n / QUAD_FLOATS, SECTION_COMPS, GROUP_AXIS[g], origin,
                                    LAYER_BAND_ROWS) *
                    QUAD_FLOATS;
            // Most layers hold no face: their bands are never read.
            if (n > 0) measureBands(l.floats.data(), n / QUAD_FLOATS, GROUP_AXIS[g], origin, layout, g, i);
            if (n > 0) std::memcpy(out.data() + written, l.floats.data(), size_t(n) * sizeof(float));
            written += n;
            l.write = nullptr;
        }
        layout.layerStart[g][SECTION_LAYERS] = written / SECTION_COMPS;
        layout.plane[g] = planes[g];
    }
    // Sections the grid's edge cuts are not measured: every pair stays open.
    if (x1 - x0 == SECTION_LAYERS && z1 - z0 == SECTION_LAYERS) {
        layout.connectivity = connectivity.compute(blocks, TERRAIN_SIZE_Y, TERRAIN_SIZE_Z, x0, yBegin, z0);
        connectivity.opaqueRows(layout.opaque);
    } else {
        layout.connectivity = ALL_FACE_PAIRS;
        std::memset(layout.opaque, 0, sizeof layout.opaque);
    }
    std::memcpy(layout.blockLo, blockLo, sizeof blockLo);
    std::memcpy(layout.blockHi, blockHi, sizeof blockHi);
    for (int a = 0; a < 3; ++a) {
        layout.origin[a] = origin[a];
        layout.lo[a] = lo[a] < hi[a] ? lo[a] : 0;
        layout.hi[a] = lo[a] < hi[a] ? hi[a] : 0;
    }
    return written;
}

void SectionBuilder::addCube(int32_t x, int32_t y, int32_t z, uint8_t v, const uint8_t visible[6]) {
    const float fx = float(x), fy = float(y), fz = float(z);
    int lit = -1;  // whether any light reaches the section; asked when first needed

    for (int face = 0; face < FACE_COUNT; ++face) {
        if (!visible[VIS_OF_FACE[face]]) continue;
        const float shadow =
            terrain->isUnderRoof(x + FACE_OFFSET[face][0], y + FACE_OFFSET[face][1], z + FACE_OFFSET[face][2])
                ? ROOF_SHADOW
                : 1.0f;
        const float brightness = shadow * FACE_FACTOR[face] * day;
        const float cellR = cellLayerCoord(blockFaceCell(v, face, visible[VIS_TOP] != 0));
        // A glow never exceeds 1, so a face at full light cannot gain from one.
        const bool mayGlow = brightness < 1.0f;
        if (mayGlow && lit < 0) lit = lights.anyLight() ? 1 : 0;

        float corner[CORNERS_PER_FACE][6];  // x, y, z, u, v, brightness
        for (int k = 0; k < CORNERS_PER_FACE; ++k) {
            const float* c = CUBE_CORNERS + (face * CORNERS_PER_FACE + k) * 3;
            float* o = corner[k];
            o[0] = c[0] + fx;
            o[1] = c[1] + fy;
            o[2] = c[2] + fz;
            faceTexCorner(k, o[3], o[4]);
            o[5] = brightness;
            if (mayGlow && lit == 1) {
                const float glow = lights.glowAt(x + int32_t(c[0]), y + int32_t(c[1]), z + int32_t(c[2]));
                if (glow > brightness) o[5] = glow;
            }
        }
        Layer& layer = roomIn(layerOf(face, x, y, z));
        float* w = layer.write;
        for (const float* o : corner) {
            w = putVertex(w, o[0], o[1], o[2], o[3], o[4], cellR, o[5]);
        }
        layer.write = w;
        const float plane = corner[0][GROUP_AXIS[face]];
        float& outer = planes[face];
        outer = GROUP_FACES_UP[face] ? std::min(outer, plane) : std::max(outer, plane);
    }
}

void SectionBuilder::addFence(int32_t x, int32_t y, int32_t z) {
    const bool negX = TABLES.fence[terrain->getBlockOrAir(x - 1, y, z)];
    const bool posX = TABLES.fence[terrain->getBlockOrAir(x + 1, y, z)];
    const bool negZ = TABLES.fence[terrain->getBlockOrAir(x, y, z - 1)];
    const bool posZ = TABLES.fence[terrain->getBlockOrAir(x, y, z + 1)];
    const float brightness = day * (terrain->isUnderRoof(x, y, z) ? ROOF_SHADOW : 1.0f);
    const float base[3] = {float(x), float(y), float(z)};

    const float postLo[3] = {0.3f, 0.0f, 0.3f}, postHi[3] = {0.7f, 1.0f, 0.7f};
    const float cellR = cellLayerCoord(blockRow(terrain->getBlock(x, y, z)).faces[FACE_TOP]);
    emitFenceBox(postLo, postHi, POST_FACES, 6, base, brightness, cellR);
    if (negX) {
        const float lo[3] = {0.0f, 0.5f, 0.3f}, hi[3] = {0.3f, 0.75f, 0.7f};
        emitFenceBox(lo, hi, X_ARM_FACES, 4, base, brightness, cellR);
    }
    if (posX) {
        const float lo[3] = {0.7f, 0.5f, 0.3f}, hi[3] = {1.0f, 0.75f, 0.7f};
        emitFenceBox(lo, hi, X_ARM_FACES, 4, base, brightness, cellR);
    }
    if (negZ) {
        const float lo[3] = {0.3f, 0.5f, 0.0f}, hi[3] = {0.7f, 0.75f, 0.3f};
        emitFenceBox(lo, hi, Z_ARM_FACES, 4, base, brightness, cellR);
    }
    if (posZ) {
        const float lo[3] = {0.3f, 0.5f, 0.7f}, hi[3] = {0.7f, 0.75f, 1.0f};
        emitFenceBox(lo, hi, Z_ARM_FACES, 4, base, brightness, cellR);
    }
}

void SectionBuilder::emitFenceBox(const float lo[3], const float hi[3], const int faces[], int faceCount,
                                  const float base[3], float brightness, float cellR) {
    const float texLo = SECTION_TEX_INSET, texSpan = 1.0f - 2.0f * SECTION_TEX_INSET;
    for (int i = 0; i < faceCount; ++i) {
        const int face = faces[i];
        const float colour = brightness * (1.0f - FENCE_SHADE[face]);
        const int g = FENCE_GROUP[face];
        Layer& layer = roomIn(layerOf(g, int32_t(base[0]), int32_t(base[1]), int32_t(base[2])));
        const int axis = GROUP_AXIS[g];
        const bool up = GROUP_FACES_UP[g];
        const float plane = base[axis] + (up ? hi[axis] : lo[axis]);
        planes[g] = up ? std::min(planes[g], plane) : std::max(planes[g], plane);
        for (int k = 0; k < CORNERS_PER_FACE; ++k) {
            const uint8_t* pick = FENCE_CORNERS[face][k];
            layer.write =
                putVertex(layer.write, base[0] + (pick[0] ? hi[0] : lo[0]), base[1] + (pick[1] ? hi[1] : lo[1]),
                          base[2] + (pick[2] ? hi[2] : lo[2]), texLo + FENCE_TEX[k][0] * texSpan,
                          texLo + FENCE_TEX[k][1] * texSpan, cellR, colour);
        }
    }
}

}  // namespace kw
