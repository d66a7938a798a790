/*
 * Measures a bare frame: GL state is set once, then clear, quad and swap repeat, each round timed
 * on its own, until the requested time is up. Processor time covers the whole loop. Fog is
 * switched off at the end, while depth testing, texturing and the clear colour stay as set here.
 */
#include "FrameFloor.h"

#include <GL/gl.h>
#include <SDL.h>

#include <chrono>

#include "Core/ViewDistance.h"
#include "FrameDriver.h"
#include "Framework/Fog.h"
#include "Framework/FrameClear.h"
#include "Framework/Texture.h"

namespace kw {

namespace {

using Wall = std::chrono::steady_clock;

void drawQuad() {
    // With both matrices set to identity, corners at -1 and 1 span the whole viewport. The pushes
    // let the caller's matrices come back afterwards.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The map's 16 x 16 cells over the screen: every texel magnified, as
    // the world's faces are near the eye.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-1.0f, -1.0f, 0.5f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(1.0f, -1.0f, 0.5f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(1.0f, 1.0f, 0.5f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.5f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

SceneFrames runFloor(double seconds, bool fog) {
    SceneFrames scene;
    scene.name = fog ? "floor-fog" : "floor";
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Without a map the quad is still drawn, with whatever texture is bound.
    if (texmap) texmap->bind();
    if (fog) {
        const ViewDistanceRow& far = viewDistanceRow(VIEW_DISTANCE_COUNT - 1);
        setLinearFog(0.6289f, 0.6953f, 0.9f, far.fogStart, far.fogEnd);
    } else {
        glDisable(GL_FOG);
    }
    setClearColour(0.6289f, 0.6953f, 0.9f, 1.0f);
    const Wall::time_point start = Wall::now();
    const double cpuStart = processCpuMs();
    // The time is checked after each frame, so even 0 seconds yields one sample.
    do {
        const Wall::time_point frameStart = Wall::now();
        clearFrame();
        drawQuad();
        SDL_GL_SwapBuffers();
        scene.add(elapsedMs(frameStart, Wall::now()), 4, 1);
    } while (elapsedMs(start, Wall::now()) < seconds * 1000.0);
    scene.cpuMs = processCpuMs() - cpuStart;
    scene.peakKb = peakResidentKb();
    glDisable(GL_FOG);
    return scene;
}

}  // namespace kw
