// Which faces of a 16 x 16 x 16 section see each other through the section:
// a flood fill over the cells that do not block sight records, for each of
// the 15 pairs of the six faces, whether some run of open cells, neighbour
// to neighbour across cell faces, touches both. Opaque cubes block sight;
// air, fences, doors and the cells of entities (glass, sprites, rails,
// ladders, lights) do not. It is the rule that face culling uses: a cube
// hides its neighbour's face exactly when it blocks sight here.
//
// A line of sight that enters a section through face a and leaves it
// through face b passes open cells only, one next to the other, so
// facesConnected(bits, a, b) holds for it: the visibility walk
// (Rendering/SectionWalk.h) relies on that. Faces are the FACE_ indices of
// World/Entity.h (+z, -z, -x, +x, bottom, top).
//
// Pure: it reads the cell grid and keeps its flood-fill buffers between
// calls (one per section builder), so no build allocates.
#pragma once

#include <cstdint>

#include "World/BlockTable.h"
#include "World/Entity.h"

namespace kw {

// Every pair connected: an empty section, or one the walk knows nothing about.
constexpr uint16_t ALL_FACE_PAIRS = 0x7FFF;

// The bit of the pair of faces a != b (in either order), 0 to 14.
constexpr int facePairBit(int a, int b) {
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    return lo * (11 - lo) / 2 + (hi - lo - 1);
}

inline bool facesConnected(uint16_t bits, int a, int b) { return a != b && ((bits >> facePairBit(a, b)) & 1u) != 0; }

// The faces (bit f for face f) connected to face a.
inline unsigned connectedFaces(uint16_t bits, int a) {
    unsigned faces = 0;
    for (int f = 0; f < FACE_COUNT; ++f)
        if (facesConnected(bits, a, f)) faces |= 1u << f;
    return faces;
}

class SectionConnectivity {
public:
    // The face pairs of the 16 x 16 x 16 cells from (x0, y0, z0) of a grid
    // laid out as Terrain::rawBlocks (z fastest, then y, then x), with
    // `ySize` rows per column and `zSize` cells per row.
    uint16_t compute(const uint8_t* blocks, int32_t ySize, int32_t zSize, int32_t x0, int32_t y0, int32_t z0);
    // The cells of the section last computed that block sight: bit z of
    // out[x][y] for cell (x, y, z).
    void opaqueRows(uint16_t out[16][16]) const;

private:
    // Runs the fill from the first `top` entries of the stack (their cells
    // marked seen); returns the faces it reached, or stops once it has
    // reached all six.
    unsigned fill(int top);

    // Per cell row (x, y): bit z set for an open cell, and for a cell the fill has reached.
    uint16_t open[16][16] = {};
    uint16_t seen[16][16] = {};
    bool allAir = false, allSolid = false;  // no cell blocks sight; every cell does
    // Rows waiting with the cells that reached them; each push marks a new
    // cell seen, so 4096 entries always suffice.
    struct Pending {
        uint8_t x, y;
        uint16_t cells;
    };
    Pending stack[16 * 16 * 16];
};

}  // namespace kw
