// Pictures that are not tileable materials: sprites and icons on
// transparent ground (alpha 0 where empty, opaque where drawn, glass panes
// at about 0.6), the rails, the crosshair, the animals' faces and hides,
// the igniter and explosive blocks, and the menu button. Each returns a
// shader over its cell (or, for the button, over 64 x 16 texels).
#pragma once

#include "Paint.h"

namespace kw {

// Column 8.
Shader doorUpper(const Ctx& c);
Shader doorLower(const Ctx& c);
Shader ladder(const Ctx& c);
Shader lightSprite(const Ctx& c);
Shader glassPane(const Ctx& c);
Shader flower(const Ctx& c);
Shader plant(const Ctx& c);
Shader railIcon(const Ctx& c);

Shader crosshair(const Ctx& c);
Shader cartIcon(const Ctx& c);
Shader fenceIcon(const Ctx& c);

// Rails in column 10: straight along z (image top-bottom), straight along x
// (left-right), or a quarter circle joining two image edges.
enum class RailPiece { AlongZ, AlongX, LeftBottom, RightBottom, TopRight, TopLeft };
Shader rail(const Ctx& c, RailPiece piece);

// Animal kind 0 or 1: front face, hide of the sides, back.
Shader animalFace(const Ctx& c, int kind);
Shader animalBody(const Ctx& c, int kind);
Shader animalBack(const Ctx& c, int kind);

Shader igniter(const Ctx& c);
Shader explosive(const Ctx& c);

// 64 x 16 texels.
Shader menuButton(const Ctx& c);

}  // namespace kw
