/*
 * Paints the window opaque black and resets depth each tick.
 */
#include "States/ClearState.h"

#include <GL/gl.h>

namespace kw {

void ClearState::tick(uint32_t) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace kw
