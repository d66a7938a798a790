// Sections hidden behind nearer terrain, found on the CPU without the GPU:
// boxes of opaque cells are drawn into a coarse grid of screen tiles, each
// keeping the farthest depth at which something surely blocks every line of
// sight through it; a box is hidden when, on every tile its outline can
// touch, its nearest point lies behind that depth (or else each of its
// halves is hidden, down to a few cells).
//
// Conservative throughout. A tile counts as covered by an occluder box only
// when the lines through its four corners all pass through the box (shrunk
// a little): the box is convex, so every line through the tile does. The
// depth it records is the deepest of the four lines' entry points, where
// the box's front lies deepest over the tile. A tested box's outline is
// the rectangle around its projected corners, its depth its nearest corner,
// and it must lie a margin behind the occluders (or its outline lie wholly
// off the screen, where it has no pixel). Anything reaching in front
// of the eye's plane (closer than MIN_DEPTH) is neither an occluder nor
// hidden.
//
// For the frame to stay the same, every occluder cell must be drawn as it is
// (its section built from the same cells): then the first opaque cell on any
// line of sight to a hidden box has its face drawn in front of it, and that
// face's own section, reaching nearer than the occluder, is never hidden.
//
// Pure: no GL; depths are distances along the view direction.
#pragma once

#include "Framework/Geometry.h"
#include "Framework/Mat4x4.h"
#include "Framework/Vec.h"

namespace kw {

class OccluderRaster {
public:
    static constexpr int TILES_X = 64;
    static constexpr int TILES_Y = 48;
    // Nearer than this, a box is neither an occluder nor hidden: far past
    // the near plane (0.01) and the eye's own cell.
    static constexpr float MIN_DEPTH = 0.1f;
    // A hidden box lies at least this far behind the occluders' depth, so
    // that no depth-buffer tie can tell the two frames apart.
    static constexpr float DEPTH_MARGIN = 1.0f;

    // Clears every tile, for the camera's view and (symmetric perspective) projection.
    void begin(const Mat4x4& view, const Mat4x4& projection);
    // A box of opaque cells, world coordinates.
    void addOccluder(const Vec3& lo, const Vec3& hi);
    // Hidden whole, or split in halves along its longest side, each half
    // hidden (up to MAX_SPLITS halvings deep).
    bool isHidden(const BoundingBox& box) const;
    static constexpr int MAX_SPLITS = 6;
    // Tiles some occluder covers (for tests and figures).
    int coveredTiles() const;

private:
    // Depth along the view (positive in front) and the NDC position of p.
    void toView(const Vec3& p, float& depth, float& nx, float& ny) const;
    bool isHidden(const BoundingBox& box, int splits) const;
    // The box's outline on the screen behind the occluders at its nearest corner's depth.
    bool isHiddenWhole(const BoundingBox& box) const;

    float depth[TILES_Y][TILES_X];
    Mat4x4 view;
    float p00 = 1.0f, p11 = 1.0f;
    Vec3 eye;
    Vec3 axisX, axisY, axisZ;  // world directions of the view's x, y and -z (forward), from its inverse
};

}  // namespace kw
