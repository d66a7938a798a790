/*
 * Thin wrappers that set fixed-function GL state directly, without remembering what was set
 * before. endFlatOverlay therefore forces blending off and fog and depth test on, whatever held
 * before beginFlatOverlay.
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

void beginFlatOverlay() {
    glEnable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
}

void endFlatOverlay() {
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
    glEnable(GL_DEPTH_TEST);
}

void drawTransformed(SpriteCache& batch, float x, float y, float degrees, float scale) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL applies these to a vertex in reverse: scale, then turn, then move, so the batch turns
    // about its own origin.
    glTranslatef(x, y, 0.0f);
    glRotatef(degrees, 0.0f, 0.0f, 1.0f);
    glScalef(scale, scale, scale);
    batch.draw();
    glPopMatrix();
}

void drawFrameRect(int x, int y, int width, int height, int thickness) {
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 0.85f, 0.1f, 1.0f);
    const int x0 = x - thickness, y0 = y - thickness, x1 = x + width + thickness, y1 = y + height + thickness;
    auto bar = [](int l, int b, int r, int t) {
        glVertex2i(l, b);
        glVertex2i(r, b);
        glVertex2i(r, t);
        glVertex2i(l, t);
    };
    glBegin(GL_QUADS);
    // Lower and upper bars include the corners, the side bars fill between: for (10, 10, 100, 20)
    // and thickness 2 they span x 8..112, the sides y 10..30.
    bar(x0, y0, x1, y);
    bar(x0, y + height, x1, y1);
    bar(x0, y, x, y + height);
    bar(x + width, y, x1, y + height);
    glEnd();
    // Vertex colour persists in GL, so white is put back to keep later textured draws untinted.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    if (depth) glEnable(GL_DEPTH_TEST);
}

}  // namespace kw
