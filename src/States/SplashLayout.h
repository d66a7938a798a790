// What the splash screen shows, as sprites: the credit line, and the title
// screen (the window tiled with one block cell, the name, the prompt).
// Plain functions over a batch; the splash state only draws the result.
#pragma once

#include <cstdint>

namespace kw {

class SpriteCache;

inline constexpr const char* SPLASH_CREDIT = "Talvenor proudly presents";

void buildSplashCredit(SpriteCache& batch);
// Replaces the batch's contents; `language` 0 is English.
void buildTitleScreen(SpriteCache& batch, int32_t scrW, int32_t scrH, int32_t language);

}  // namespace kw
