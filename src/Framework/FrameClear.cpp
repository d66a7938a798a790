#include "Framework/FrameClear.h"

#include <GL/gl.h>

namespace kw {

void setClearColour(float r, float g, float b, float a) { glClearColor(r, g, b, a); }

// The stencil goes with the depth: nothing uses it, and a depth clear that
// must keep the stencil beside it is a read and a write of every pixel in
// a software rasterizer, where a clear of both is a write.
void clearFrame() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); }

}  // namespace kw
