// Assembles one whole texture map: block cells, sprites, rails, animals,
// icons, the font and the menu button, each at its fixed cell. Unlisted
// cells stay transparent.
#pragma once

#include "Image.h"
#include "Paint.h"

namespace kw {

// 256 x 256 for classic and space, 1024 x 1024 for hidef.
Image buildTexturePack(Pack pack);

}  // namespace kw
