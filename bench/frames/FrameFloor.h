// The floor the game's frames are measured against: in the game's own
// window and framebuffer, each frame clears colour, depth and stencil as
// the game does and draws one full-screen quad, textured from the map,
// with the depth test on, then swaps. What a frame of the game costs
// beyond this is the world's work; this much any frame costs.
#pragma once

#include "FrameStats.h"

namespace kw {

// Frames of the floor for `seconds` on the real clock; with `fog`, the
// game's linear fog of the farthest view (which changes no pixel of the
// quad, as the game's near chunks, but is worked out for each).
SceneFrames runFloor(double seconds, bool fog);

}  // namespace kw
