/*
 * Passes linear fog to fixed-function GL: none up to start, rising to the full fog colour at end.
 */
#include "Framework/Fog.h"

#include <GL/gl.h>

namespace kw {

void setLinearFog(float r, float g, float b, float start, float end) {
    const GLfloat colour[4] = {r, g, b, 1.0f};
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glHint(GL_FOG_HINT, GL_FASTEST);
    glEnable(GL_FOG);
}

}  // namespace kw
