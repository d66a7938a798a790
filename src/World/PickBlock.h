// Pick block: the picker item of what lies in a cell, for the middle button.
// A cube gives its cube, or the entity fixed to the face looked at (a rail
// on its top, a ladder on its side); a fence the fence, either cell of a
// door the door, an entity's own cell its entity's item, and the cell the
// cart stands in or on, the cart. Air and values no item makes give none.
#pragma once

#include <cstdint>
#include <optional>

#include "Core/Vec.h"

namespace kw {

class RailManager;
class Terrain;

// face: the face of the cell under the crosshair (FACE_POS_Z .. FACE_TOP).
std::optional<int32_t> itemAt(const Terrain& terrain, const RailManager& rails, const BlockPos& cell, int32_t face);

}  // namespace kw
