// A check picture for seamless tiling: every block material painted over a
// window one texel wider on each side than its cell (texels -1..17). A
// material tiles when the extra texels repeat the cell's opposite edge; the
// tests compare them. Not shipped with the game.
#pragma once

#include "Image.h"
#include "Paint.h"

namespace kw {

constexpr int PROBE_WINDOW = 18;  // texels per cell window

// 8 x 8 windows, one per block cell; pictures that are not materials
// (crosshair, igniter, explosive, animal face) stay transparent.
Image tileProbe(Pack pack);

}  // namespace kw
