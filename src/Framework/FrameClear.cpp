#include "Framework/FrameClear.h"

#include <GL/gl.h>

namespace kw {

void setClearColour(float r, float g, float b, float a) { glClearColor(r, g, b, a); }

void clearFrame() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

}  // namespace kw
