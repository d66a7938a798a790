/*
 * Replaces GL's projection and modelview matrices with the camera's, leaving modelview as the
 * current mode.
 */
#include <GL/gl.h>

#include "Framework/Camera.h"

namespace kw {

void loadMatrices(const BaseCamera& camera) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera.projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(camera.view.data());
}

}  // namespace kw
