/*
 * Sets the GL state that later drawing starts from and switches SDL's mouse grab on and off.
 * initGLState needs a current GL context and the final scrW and scrH.
 */
#include "Framework/GLState.h"

#include <GL/glew.h>
#include <SDL.h>

#include "Framework/AppGlobals.h"

namespace kw {

void initGLState() {
    glClearDepth(1.0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a later surface at exactly the same depth replace an earlier one.
    glDepthFunc(GL_LEQUAL);
    // Only matters once the alpha test is enabled.
    glAlphaFunc(GL_GREATER, 0.5f);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_GENERATE_MIPMAP_HINT, GL_FASTEST);
    glViewport(0, 0, scrW, scrH);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
}

void grabInput() {
    SDL_ShowCursor(0);
    SDL_WM_GrabInput(SDL_GRAB_ON);
}

void releaseInput() {
    SDL_ShowCursor(1);
    SDL_WM_GrabInput(SDL_GRAB_OFF);
}

}  // namespace kw
