// Turns one 16-block-high section of a chunk into triangles in the world
// vertex format, with the light baked into the colours: a per-face factor,
// half light in front of a face whose cell is under a roof, the current
// daylight (an argument, never the process-wide level), and the glow of light
// sprites within two units of a corner. Cubes show only their open faces,
// except the bottoms of the lowest layer, which no camera reaches; fences
// are a post with arms towards neighbouring fences and shade no neighbour.
// The faces come out grouped by the way they face (FaceGroups.h), in face
// index order, each group in cell order (x outermost, z innermost).
//
// Pure: it reads the terrain and writes floats into a buffer the caller owns
// (grown when needed, never shrunk, so one buffer serves every build). The
// upload into a mesh, and deciding when to build, belong to ChunkMesh.
#pragma once

#include <cstdint>
#include <vector>

#include "Rendering/Meshes/FaceGroups.h"
#include "Rendering/Meshes/SectionLights.h"
#include "World/Terrain.h"

namespace kw {

constexpr int SECTION_HEIGHT = 16;
constexpr int SECTIONS_PER_CHUNK = TERRAIN_SIZE_Y / SECTION_HEIGHT;
// A fence post with four arms: the most one cell can give.
constexpr int MAX_CELL_VERTICES = 132;

class SectionBuilder {
public:
    // Starts a batch of sections of the blocks x0 <= x < x1, z0 <= z < z1
    // (columns outside the grid are skipped), lit by `daylight`. The batch
    // shares one look at the world's light sprites, so the terrain must not
    // change until its last section is built.
    void beginChunk(const Terrain& terrain, int32_t x0, int32_t x1, int32_t z0, int32_t z1, float daylight);
    // Writes section s (blocks 16s <= y <= 16s + 15) of the chunk into out and
    // where each direction's faces lie into groups; returns the number of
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
    void emitFenceBox(const float lo[3], const float hi[3], const int faces[], int faceCount,
                      const float base[3], float brightness);
    // Makes room for one more cell in every group.
    void reserveCell();

    // One direction's faces while a section is built; copied out in order at its end.
    struct Group {
        std::vector<float> floats;
        float* write = nullptr;
        float* limit = nullptr;  // a whole cell still fits while write <= limit
        float plane = 0.0f;
    };

    const Terrain* terrain = nullptr;
    int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    float day = 1.0f;
    Group groups[FACE_COUNT];
    SectionLights lights;
};

}  // namespace kw
