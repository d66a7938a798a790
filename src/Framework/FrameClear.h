// Clearing the frame: the colour the screen is cleared to and the clear of
// colour, depth and stencil at the start of a frame. Kept here so screens need no GL.
#pragma once

namespace kw {

void setClearColour(float r, float g, float b, float a);
void clearFrame();

}  // namespace kw
