/*
 * Walks the sections breadth first, where a section's level is the sum of its distances in
 * sections from the eye's along the three axes. run clears the results, falls back to reachAll
 * when in doubt, sorts the starts by level, then swaps two queues as it goes outward. The entered
 * mask both collects a section's entry faces and keeps it from being queued twice, and exitFaces
 * turns that mask into the ways out. The object holds the results and work arrays, so each run
 * overwrites the last.
 */
#include "Rendering/SectionWalk.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Core/Geometry.h"
#include "Framework/Camera.h"
#include "Rendering/Meshes/SectionConnectivity.h"
#include "World/Entity.h"

namespace kw {

namespace {

constexpr uint8_t STARTED = 1u << FACE_COUNT;  // in `entered`: a start, every face open
constexpr uint8_t ALL_FACES = (1u << FACE_COUNT) - 1;
constexpr float GRID_X = float(WALK_COLUMNS * WALK_SECTION_SIZE);
constexpr float GRID_TOP = float(WALK_SECTION_LAYERS * WALK_SECTION_SIZE);
// Boxes grow by this much before the frustum is asked: rounding in the
// planes must never turn away a section a line of sight just touches.
constexpr float BOX_MARGIN = 0.05f;

// Leaving by face f enters the neighbour by OPPOSITE[f]. The entries are indexed by face number,
// so they must follow the order of the face constants.
constexpr int OPPOSITE[FACE_COUNT] = {FACE_NEG_Z, FACE_POS_Z, FACE_POS_X, FACE_NEG_X, FACE_TOP, FACE_BOTTOM};

// The faces a section entered by `entered` lets the walk leave by.
unsigned exitFaces(uint16_t pairs, uint8_t entered) {
    // A section entered by several faces may be left by whatever any one of them connects to, so
    // the sets are joined. A start skips this, since the eye may be anywhere inside it.
    if ((entered & STARTED) != 0 || pairs == ALL_FACE_PAIRS) return ALL_FACES;
    unsigned out = 0;
    for (int f = 0; f < FACE_COUNT; ++f)
        if (entered >> f & 1u) out |= connectedFaces(pairs, f);
    return out;
}

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void SectionWalk::reachAll(const SectionWalkInput& in) {
    for (int32_t i = in.i0; i <= in.i1; ++i)
        for (int32_t j = in.j0; j <= in.j1; ++j) {
            // Sets the low four bits, 15, one per layer. It adds to count and indexes the grid
            // directly, so run must have zeroed the results and clamped the range first.
            reached[i][j] = (1u << WALK_SECTION_LAYERS) - 1;
            count += WALK_SECTION_LAYERS;
        }
}

bool SectionWalk::run(const SectionWalkInput& given) {
    SectionWalkInput in = given;
    in.i0 = clampInt(in.i0, 0, WALK_COLUMNS - 1);
    in.i1 = clampInt(in.i1, 0, WALK_COLUMNS - 1);
    in.j0 = clampInt(in.j0, 0, WALK_COLUMNS - 1);
    in.j1 = clampInt(in.j1, 0, WALK_COLUMNS - 1);
    std::memset(reached, 0, sizeof reached);
    count = 0;
    const Vec3 e = in.eye;
    // No upper limit on y: an eye above the world is handled by the extra open layer. Comparisons
    // with NaN are false, so such an x or z ends up in doubt too.
    const bool inColumns = e.x >= 0.0f && e.x < GRID_X && e.z >= 0.0f && e.z < GRID_X && e.y >= 0.0f;
    // Also false for a position that is not a number.
    if (!inColumns || !std::isfinite(e.y) || in.eyeInOpaqueCell || !in.connectivity) {
        reachAll(in);
        return false;
    }
    std::memset(entered, 0, sizeof entered);
    std::memset(inFrustum, 0, sizeof inFrustum);

    // Needs y >= 0, because the cast truncates toward zero. A y of 40 gives layer 2; a y of 100
    // gives 6, cut to 4, the layer above the world.
    auto layerOf = [](float y) {
        const int s = int(y / float(WALK_SECTION_SIZE));
        return s > WALK_SECTION_LAYERS ? WALK_SECTION_LAYERS : s;
    };
    const int eyeCell[3] = {int(e.x) / WALK_SECTION_SIZE, layerOf(e.y), int(e.z) / WALK_SECTION_SIZE};
    const bool eyeAbove = eyeCell[1] == WALK_SECTION_LAYERS;

    // Starts: every section within the near plane's reach, nearest level first.
    const float r = in.nearReach > 0.0f ? in.nearReach : 0.0f;
    // With the eye at x = 16.05 and a reach of 0.1, the span 15.95 to 16.15 makes columns 0 and 1
    // both starts. An eye outside the chunk range starts from the range's nearest edge, at a level
    // above 0.
    const int ia = clampInt(int(std::floor((e.x - r) / WALK_SECTION_SIZE)), in.i0, in.i1);
    const int ib = clampInt(int(std::floor((e.x + r) / WALK_SECTION_SIZE)), in.i0, in.i1);
    const int ja = clampInt(int(std::floor((e.z - r) / WALK_SECTION_SIZE)), in.j0, in.j1);
    const int jb = clampInt(int(std::floor((e.z + r) / WALK_SECTION_SIZE)), in.j0, in.j1);
    const int sa = layerOf(e.y - r > 0.0f ? e.y - r : 0.0f), sb = layerOf(e.y + r);
    uint16_t starts[8];
    int startLevel[8];
    int startCount = 0;
    for (int i = ia; i <= ib; ++i)
        for (int s = sa; s <= sb; ++s)
            for (int j = ja; j <= jb; ++j) {
                // Eight slots suffice while nearReach is below 8: a span shorter than 16 touches
                // at most two sections per axis, so 2 x 2 x 2.
                if (startCount == 8) break;
                const int c = index(i, s, j);
                entered[c] = STARTED;
                int k = startCount++;
                const int level = std::abs(i - eyeCell[0]) + std::abs(s - eyeCell[1]) + std::abs(j - eyeCell[2]);
                // Insertion sort: the level loop takes starts from the front and needs them in
                // ascending level.
                while (k > 0 && startLevel[k - 1] > level) {
                    starts[k] = starts[k - 1];
                    startLevel[k] = startLevel[k - 1];
                    --k;
                }
                starts[k] = uint16_t(c);
                startLevel[k] = level;
            }

    // Level by level: every step moves one section farther from the eye's,
    // so a section has all its entry faces before its level is walked.
    uint16_t* current = queue;
    uint16_t* next = nextQueue;
    int currentCount = 0;
    int nextStart = 0;
    const float aboveTop = (e.y > GRID_TOP ? e.y : GRID_TOP) + float(WALK_SECTION_SIZE);
    for (int level = 0;; ++level) {
        while (nextStart < startCount && startLevel[nextStart] == level) current[currentCount++] = starts[nextStart++];
        // An empty level alone must not end the walk, as the first start may lie at a later level.
        if (currentCount == 0 && nextStart >= startCount) break;
        int nextCount = 0;
        for (int q = 0; q < currentCount; ++q) {
            const int c = current[q];
            // Undoes index(): i = 2, s = 3, j = 7 gives (2 * 5 + 3) * 16 + 7 = 215, and 215 % 16 =
            // 7, 13 % 5 = 3, 215 / 80 = 2.
            const int j = c % WALK_COLUMNS;
            const int s = (c / WALK_COLUMNS) % LAYERS;
            const int i = c / (WALK_COLUMNS * LAYERS);
            const bool above = s == WALK_SECTION_LAYERS;
            if (!above) {
                reached[i][j] = uint8_t(reached[i][j] | (1u << s));
                ++count;
            }
            // The connectivity table has only the world's four layers, so the layer above must be
            // singled out before indexing it.
            const uint16_t pairs = above ? ALL_FACE_PAIRS : in.connectivity[i][s][j];
            const unsigned exits = exitFaces(pairs, entered[c]);
            const int at[3] = {i, s, j};
            for (int d = 0; d < FACE_COUNT; ++d) {
                if (!(exits >> d & 1u)) continue;
                int n[3];
                for (int a = 0; a < 3; ++a) n[a] = at[a] + FACE_OFFSET[d][a];
                if (n[0] < in.i0 || n[0] > in.i1 || n[2] < in.j0 || n[2] > in.j1 || n[1] < 0) continue;
                // The space above is walked only from an eye up there: a line
                // that rises out of the world never comes back.
                if (n[1] > WALK_SECTION_LAYERS || (n[1] == WALK_SECTION_LAYERS && !eyeAbove)) continue;
                // Away from the eye along the step's axis, never back.
                bool away = true;
                // With the eye in column 5, stepping from 5 to 6 gives 1 and passes; stepping back
                // gives 0 and is refused. This is what makes the level rise by one at every step.
                for (int a = 0; a < 3; ++a)
                    if (FACE_OFFSET[d][a] != 0 && (n[a] - eyeCell[a]) * FACE_OFFSET[d][a] <= 0) away = false;
                if (!away) continue;
                const int nc = index(n[0], n[1], n[2]);
                // The verdict is kept because a section can be met from up to three sides, one per
                // axis.
                if (inFrustum[nc] == 0) {
                    bool seen = true;
                    if (in.frustum) {
                        const float x0 = float(n[0] * WALK_SECTION_SIZE), z0 = float(n[2] * WALK_SECTION_SIZE);
                        const float y0 = float(n[1] * WALK_SECTION_SIZE);
                        const float y1 = n[1] == WALK_SECTION_LAYERS ? aboveTop : y0 + float(WALK_SECTION_SIZE);
                        const BoundingBox box(x0 - BOX_MARGIN, x0 + float(WALK_SECTION_SIZE) + BOX_MARGIN,
                                              y0 - BOX_MARGIN, y1 + BOX_MARGIN, z0 - BOX_MARGIN,
                                              z0 + float(WALK_SECTION_SIZE) + BOX_MARGIN);
                        seen = in.frustum->isBoxVisible(box);
                    }
                    inFrustum[nc] = seen ? 1 : 2;
                }
                if (inFrustum[nc] == 2) continue;
                // Must come before the face is marked below: a zero mask is the sign that the
                // section is not queued yet. Starts already carry STARTED, so they are not queued
                // a second time here.
                if (entered[nc] == 0) next[nextCount++] = uint16_t(nc);
                entered[nc] = uint8_t(entered[nc] | (1u << OPPOSITE[d]));
            }
        }
        std::swap(current, next);
        currentCount = nextCount;
    }
    return true;
}

}  // namespace kw
