/*
 * Wraps fixed-function GL calls for the flat screens; each acts on the current context, so there
 * must be one.
 */
#include "Framework/Screen2D.h"

#include <GL/gl.h>

#include "Framework/SpriteBatch.h"

namespace kw {

void setClearColorBlack() { glClearColor(0.0f, 0.0f, 0.0f, 1.0f); }

void clearScreen() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void setBlending(bool on) {
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void drawTransformed(SpriteCache& batch, float x, float y, float degrees, float scale) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL applies the last transform first: vertices are scaled, then turned, then moved, so the
    // offset (x, y) is not scaled.
    glTranslatef(x, y, 0.0f);
    glRotatef(degrees, 0.0f, 0.0f, 1.0f);
    glScalef(scale, scale, scale);
    batch.draw();
    glPopMatrix();
}

}  // namespace kw
