// Turns one 16-block-high section of a chunk into quads in the section vertex
// format (each quad its four corners in order, drawn through QuadIndices as
// the triangles of QUAD_CORNER_ORDER), with the light baked into the
// colours: a per-face factor, half light in front of a face whose cell is
// under a roof, the current daylight (an argument, never the process-wide
// level), and the glow of light sprites within two units of a corner. Cubes
// show only their open faces, except the bottoms of the lowest layer, which
// no camera reaches; fences are a post with arms towards neighbouring fences
// and shade no neighbour. Neighbouring faces that look alike are joined
// into one quad (FaceMerge.h).
// The faces come out grouped by the way they face (FaceGroups.h), in face
// index order; inside a group layer by layer along the group's axis, and in
// a layer in cell order (x outermost, z innermost).
//
// Pure: it reads the terrain and writes floats into a buffer the caller owns
// (grown when needed, never shrunk, so one buffer serves every build). The
// upload into a mesh, and deciding when to build, belong to ChunkMesh.
#pragma once

#include <cstdint>
#include <vector>

#include "Framework/Texture.h"
#include "Framework/VertexStorage.h"
#include "Rendering/Meshes/CubeVertices.h"
#include "Rendering/Meshes/FaceGroups.h"
#include "Rendering/Meshes/FaceMerge.h"
#include "Rendering/Meshes/SectionConnectivity.h"
#include "Rendering/Meshes/SectionLights.h"
#include "World/Terrain.h"

namespace kw {

// The section vertex: position x y z; texture s t r of the cell texture
// (Framework/Texture.h: s and t in cells, r the cell's layer, see
// cellLayerCoord); colour r g b a.
constexpr int SECTION_COMPS = 10;
static_assert(SECTION_COMPS == SECTION_VERTEX_FLOATS, "faces join at the section vertex's width");
constexpr VertexComponents SECTION_VERTEX = {1, 1, 1, 3};
// A whole face's s and t run from just inside 0 to just inside 1 (as the
// map's coordinates stay inside their cell, CELL_INSET): a coordinate that
// lands a hair beyond a face's edge would show the cell's opposite texel.
constexpr float SECTION_TEX_INSET = 1.0f / 4096.0f;
// The texture r of cell c: the middle of its layer.
inline float cellLayerCoord(const TexCell& c) {
    return (float(c.row * TEXMAP_CELLS + c.column) + 0.5f) / float(CELL_LAYERS);
}

constexpr int SECTION_HEIGHT = 16;
constexpr int SECTIONS_PER_CHUNK = TERRAIN_SIZE_Y / SECTION_HEIGHT;
// A fence post with four arms: the most one cell can give.
constexpr int MAX_CELL_VERTICES = 22 * CORNERS_PER_FACE;

class SectionBuilder {
public:
    // Starts a batch of sections of the blocks x0 <= x < x1, z0 <= z < z1
    // (columns outside the grid, and beyond 16 from x0 or z0, are skipped),
    // lit by `daylight`. The batch shares one look at the world's light
    // sprites, so the terrain must not change until its last section is
    // built. `underside` adds the bottom faces of the lowest layer, which only
    // a comparison wants.
    void beginChunk(const Terrain& terrain, int32_t x0, int32_t x1, int32_t z0, int32_t z1, float daylight,
                    bool underside = false);
    // On (the default): neighbouring faces that look alike are joined into
    // larger quads (FaceMerge.h); off, for comparison, one quad per face.
    void setJoinFaces(bool on) { joinFaces = on; }
    bool getJoinFaces() const { return joinFaces; }
    // Writes section s (blocks 16s <= y <= 16s + 15) of the chunk into out and
    // where each direction's faces lie, and which of the section's faces see
    // each other (SectionConnectivity.h), into groups; returns the number of
    // floats written.
    int buildSection(int section, std::vector<float>& out, SectionGroups& groups);
    int buildSection(int section, std::vector<float>& out) {
        SectionGroups ignored;
        return buildSection(section, out, ignored);
    }
    // A batch of one section.
    int build(const Terrain& terrain, int32_t x0, int32_t x1, int32_t z0, int32_t z1, float daylight, int section,
              std::vector<float>& out) {
        beginChunk(terrain, x0, x1, z0, z1, daylight);
        return buildSection(section, out);
    }

private:
    void addCube(int32_t x, int32_t y, int32_t z, uint8_t v, const uint8_t visible[6]);
    void addFence(int32_t x, int32_t y, int32_t z);
    void emitFenceBox(const float lo[3], const float hi[3], const int faces[], int faceCount, const float base[3],
                      float brightness, float cellR);
    // Takes the cell at x, y, z into the section's box.
    void beginCell(int32_t x, int32_t y, int32_t z);
    // Where the cell at x, y, z writes its faces of group g.
    struct Layer;
    Layer& layerOf(int g, int32_t x, int32_t y, int32_t z);

    // One direction's faces of one cell layer while a section is built;
    // copied out in order at its end.
    struct Layer {
        std::vector<float> floats;
        float* write = nullptr;
        float* limit = nullptr;  // a whole cell still fits while write <= limit
    };
    // The layer, with room for a whole cell's faces: checked as each face
    // is written, since most cells write to one or two of their six layers.
    Layer& roomIn(Layer& l) {
        if (l.write > l.limit) grow(l);
        return l;
    }
    void grow(Layer& l);

    const Terrain* terrain = nullptr;
    int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    int32_t origin[3] = {};                          // the current section's lowest cell
    int32_t lo[3] = {}, hi[3] = {};                  // box of the cells with faces so far
    uint8_t blockLo[4][4] = {}, blockHi[4][4] = {};  // their layers per block of 4 x 4 columns
    float day = 1.0f;
    bool withUnderside = false;
    bool joinFaces = true;
    Layer layers[FACE_COUNT][SECTION_LAYERS];
    float planes[FACE_COUNT] = {};
    SectionLights lights;
    SectionConnectivity connectivity;
};

}  // namespace kw
