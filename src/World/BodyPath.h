// Whether a player's body can go straight from one eye position to another
// through the cells: the eye and the feet a cell below it, followed in
// steps of a tenth of a cell. The server checks its players' moves with it.
// A step counts as blocked only well inside a cell that bodies do not pass
// (more than BODY_PATH_MARGIN from its sides), so that an honest move that
// cuts a corner between two samples of the game's stands.
#pragma once

#include "Core/Vec.h"

namespace kw {

class Terrain;

constexpr float BODY_PATH_STEP = 0.1f;
constexpr float BODY_PATH_MARGIN = 0.15f;

bool bodyPathFree(const Terrain& terrain, const Vec3& from, const Vec3& to);

}  // namespace kw
