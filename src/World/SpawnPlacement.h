// Where a loaded world puts the player. The spawn file keeps only the cell
// the eye was in; the body is stood up in that cell again: at its centre in
// x and z, half a cell up, and raised a cell at a time until the body's two
// cells (the eye's and the one below) are free, so it never starts inside
// the ground or a wall it stood beside. Plain logic over the terrain.
#pragma once

#include "Core/Vec.h"

namespace kw {

class Terrain;

// The eye for the saved cell (inside the grid in x and z, y at most
// EYE_MAX_Y); never above EYE_MAX_Y, where the body is always free.
Vec3 standingEye(const Terrain& terrain, const BlockPos& saved);

}  // namespace kw
