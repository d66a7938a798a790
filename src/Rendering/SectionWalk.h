// Which sections of the world the eye can see into, found without the GPU
// and without the last frame: a walk over the 16 x 4 x 16 sections that
// starts where the eye is and crosses from a section to its neighbour only
// through a face that the face it came in by connects to (the face pairs of
// SectionConnectivity.h). It only moves away from the eye (a step along an
// axis never brings the section nearer the eye's section on that axis) and
// only into sections whose box the frustum may see. A line of sight runs
// that way: monotone along each axis, through open cells from face to face,
// inside the frustum past the near plane; so every section that holds a
// pixel of the frame is reached, and the chunk pass may skip the rest.
//
// Conservative throughout. Every section within the near plane's reach of
// the eye is a start with every face open. A section not built yet counts as
// open (the caller gives it ALL_FACE_PAIRS). The space above the world
// (y >= 64) is one open layer the walk crosses when the eye is up there; the
// space beyond the grid's sides is never re-entered by a line that left it.
// In doubt (the eye outside the grid's columns or below it, or in an opaque
// cell, or not a number) every section is reached.
//
// Pure: no GL; the frustum is plain geometry.
#pragma once

#include <cstdint>

#include "Core/Vec.h"

namespace kw {

class Frustum;

// Sections along x and z (chunks), and the layers of sections up the world.
constexpr int WALK_COLUMNS = 16;
constexpr int WALK_SECTION_LAYERS = 4;
constexpr int WALK_SECTION_SIZE = 16;

struct SectionWalkInput {
    Vec3 eye;
    // How far from the eye the near plane's corners lie: every section this
    // close to the eye is a start.
    float nearReach = 0.0f;
    // Null: every section passes.
    const Frustum* frustum = nullptr;
    // Only chunks i0 <= i <= i1, j0 <= j <= j1 are walked and reached (the
    // range is clamped to the grid).
    int32_t i0 = 0, i1 = WALK_COLUMNS - 1, j0 = 0, j1 = WALK_COLUMNS - 1;
    // The face pairs of section (i, s, j) at connectivity[i][s][j].
    const uint16_t (*connectivity)[WALK_SECTION_LAYERS][WALK_COLUMNS] = nullptr;
    // The eye's cell blocks sight (a doubt: everything is reached).
    bool eyeInOpaqueCell = false;
};

class SectionWalk {
public:
    // Walks from the eye; false when it was in doubt and reached everything
    // in the chunk range.
    bool run(const SectionWalkInput& input);

    // Bit s set: section s of chunk (i, j) was reached.
    uint8_t reachedSections(int32_t i, int32_t j) const { return reached[i][j]; }
    bool isReached(int32_t i, int32_t s, int32_t j) const { return (reached[i][j] >> s & 1u) != 0; }
    // Sections reached in the grid (the layer above the world not counted).
    int32_t reachedCount() const { return count; }

private:
    // Layer 4 is the open space above the world.
    static constexpr int LAYERS = WALK_SECTION_LAYERS + 1;
    static constexpr int CELLS = WALK_COLUMNS * LAYERS * WALK_COLUMNS;
    static int index(int i, int s, int j) { return (i * LAYERS + s) * WALK_COLUMNS + j; }
    void reachAll(const SectionWalkInput& input);

    uint8_t reached[WALK_COLUMNS][WALK_COLUMNS] = {};
    int32_t count = 0;
    // Per walked section: the faces it was entered by (bit 6: a start), and
    // the frustum's verdict (0 not asked, 1 seen, 2 not seen).
    uint8_t entered[CELLS] = {};
    uint8_t inFrustum[CELLS] = {};
    // The sections of the level being walked, and of the next one.
    uint16_t queue[CELLS] = {};
    uint16_t nextQueue[CELLS] = {};
};

}  // namespace kw
