// The game's icon: a grass block seen from above a corner, its faces the
// classic pack's grass top and grass side, lit from the top and darker on
// the two sides, on a transparent ground. Any size; texels stay square
// blocks of colour, as in play.
#pragma once

#include "Image.h"

namespace kw {

// The sizes installed under share/icons/hicolor.
inline constexpr int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};

Image drawIcon(int size);

}  // namespace kw
