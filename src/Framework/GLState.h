// The fixed OpenGL state set once at start-up, and the mouse grab.
#pragma once

namespace kw {

// Depth test, back-face culling, alpha and blend functions (both off),
// fastest hints, the viewport and texturing on, lighting off.
void initGLState();
// Hides the cursor and keeps the mouse in the window.
void grabInput();
// Shows the cursor and frees the mouse.
void releaseInput();

}  // namespace kw
