// The few GL calls of the flat screens (splash and menus): clearing,
// blending and drawing a sprite batch moved, turned and scaled. The states
// call these instead of GL.
#pragma once

namespace kw {

class SpriteCache;

void setClearColorBlack();
// Colour and depth.
void clearScreen();
void setBlending(bool on);
// 2D over the 3D view: blending on, fog and depth test off; the end undoes it.
void beginFlatOverlay();
void endFlatOverlay();
// Draws the batch with the model-view matrix moved by (x, y), turned about
// z by `degrees` and scaled by `scale`; the matrix is restored afterwards.
void drawTransformed(SpriteCache& batch, float x, float y, float degrees, float scale);
// An untextured yellow frame `thickness` pixels wide just outside the
// rectangle (x, y, width, height), origin bottom left, over everything.
void drawFrameRect(int x, int y, int width, int height, int thickness);

}  // namespace kw
