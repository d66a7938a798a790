// A picture of a whole texture map for people: the map enlarged on a
// checkerboard (so transparency shows), with a cell grid and row and column
// numbers along the edges.
#pragma once

#include "Image.h"

namespace kw {

// `zoom` output pixels per map pixel.
Image contactSheet(const Image& map, int zoom);

}  // namespace kw
