// Sections hidden behind nearer terrain, found on the CPU without the GPU:
// boxes of opaque cells are drawn into a coarse depth raster of the screen,
// each of its pixels keeping the farthest depth at which something surely
// blocks every line of sight through it; a box is hidden when, on every
// pixel its outline can touch, its nearest point lies behind that depth (or
// else each of its halves is hidden, down to a few cells).
//
// Conservative throughout. An occluder box (shrunk a little) counts on a
// pixel only when the pixel lies wholly inside the box's outline on the
// screen: the box is convex, so every line through the pixel passes through
// it. The depth it leaves there is the deepest point of the box's front
// over the pixel. Each pixel keeps the nearest such depth of all the boxes
// that cover it whole, so boxes side by side cover the screen jointly: only
// a pixel on the seam between two of them is left to what lies behind. A
// tested box's outline is the rectangle around its projected corners, its
// depth its nearest corner, and it must lie a margin behind the occluders
// (or its outline lie wholly off the screen, where it has no pixel).
// Anything reaching in front of the eye's plane (closer than MIN_DEPTH) is
// neither an occluder nor hidden.
//
// For the frame to stay the same, every occluder cell must be drawn as it is
// (its section built from the same cells): then the first opaque cell on any
// line of sight to a hidden box has its face drawn in front of it, and that
// face's own section, reaching nearer than the occluder, is never hidden.
//
// Pure: no GL; depths are distances along the view direction.
#pragma once

#include <cstdint>
#include <vector>

#include "Core/Geometry.h"
#include "Core/Mat4x4.h"
#include "Core/Vec.h"

namespace kw {

class OccluderRaster {
public:
    // The raster's pixels across the screen, whatever the window's size,
    // and the blocks of BLOCK x BLOCK pixels whose farthest depth a test
    // reads first.
    static constexpr int PIXELS_X = 160;
    static constexpr int PIXELS_Y = 120;
    static constexpr int BLOCK = 8;
    static constexpr int BLOCKS_X = PIXELS_X / BLOCK;
    static constexpr int BLOCKS_Y = PIXELS_Y / BLOCK;
    // Nearer than this, a box is neither an occluder nor hidden: far past
    // the near plane (0.01) and the eye's own cell.
    static constexpr float MIN_DEPTH = 0.1f;
    // A hidden box lies at least this far behind the occluders' depth, so
    // that no depth-buffer tie can tell the two frames apart.
    static constexpr float DEPTH_MARGIN = 1.0f;

    OccluderRaster();

    // Clears every pixel, for the camera's view and (symmetric perspective) projection.
    void begin(const Mat4x4& view, const Mat4x4& projection);
    // A box of opaque cells, world coordinates.
    void addOccluder(const Vec3& lo, const Vec3& hi);
    // Hidden whole, or split in halves along its longest side, each half
    // hidden (up to MAX_SPLITS halvings deep).
    bool isHidden(const BoundingBox& box) const;
    static constexpr int MAX_SPLITS = 6;
    // The same with at most `splits` halvings.
    bool isHidden(const BoundingBox& box, int splits) const;
    // False when every box inside lo..hi would be wasted: every pixel its
    // outline can cover holds an occluder nearer than its nearest corner.
    bool mayGain(const Vec3& lo, const Vec3& hi) const;
    // Pixels some occluder covers (for tests and figures).
    int coveredPixels() const;

private:
    // The corners of the box from lo to hi, corner k taking hi's x, y and z
    // for its bits 0, 1 and 2: clip x and y (before the division by depth)
    // and depth along the view (positive in front).
    void project(const Vec3& lo, const Vec3& hi, float cx[8], float cy[8], float d[8]) const;
    // The box's outline on the screen behind the occluders at its nearest corner's depth.
    bool isHiddenWhole(const BoundingBox& box) const;
    // Whether some block of the range holds a pixel farther than 1 / mostInverse.
    bool gains(int bx0, int bx1, int by0, int by1, float mostInverse) const;
    // Block (bx, by)'s least value again, after drawing into it.
    void updateLeast(int bx, int by);

    // Per pixel, row by row from the screen's bottom: 1 / depth of the
    // nearest occluder that covers it whole (0: none), so that a larger
    // value is nearer and a pixel needs no division.
    std::vector<float> inverseDepth;
    // Per block, the least of its pixels' values.
    std::vector<float> blockLeast;
    Mat4x4 view;
    float p00 = 1.0f, p11 = 1.0f;
    float nearPlane = 0.01f;  // the projection's, along the view
    Vec3 eye;
    Vec3 axisX, axisY, axisZ;  // world directions of the view's x, y and -z (forward), from its inverse
};

}  // namespace kw
