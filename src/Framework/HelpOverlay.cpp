/*
 * Lays the controls table out once in the constructor and then draws the stored text each time
 * draw is called. Drawing switches to a pixel projection, darkens the whole window with one
 * blended quad and puts the text on top.
 */
#include "Framework/HelpOverlay.h"

#include <GL/glew.h>

#include "Framework/HelpText.h"
#include "Framework/SpriteBatch.h"

namespace kw {

namespace {
// How much of the view shows through behind the text.
constexpr float DIM_ALPHA = 0.7f;
constexpr int32_t GLYPH_ADVANCE = 11;
}  // namespace

HelpOverlay::HelpOverlay(int32_t width_, int32_t height_)
    : width(width_), height(height_), text(std::make_unique<FontSpriteCache>(true)) {
    // y counts up from the bottom: in a 480 pixel high window the heading is at 458, the first
    // table line at 430 and the next at 416.
    int32_t y = height - HELP_MARGIN - 10;
    text->addText(HELP_MARGIN, y, "Controls", 1.0f, false);
    y -= 2 * HELP_LINE_PITCH;
    for (const HelpLine& line : controlsHelp()) {
        text->addText(HELP_MARGIN, y, line.keys, 1.0f, false);
        // The second column starts at 12 + 13 * 11 = 155 pixels.
        text->addText(HELP_MARGIN + HELP_KEY_COLUMNS * GLYPH_ADVANCE, y, line.what, 1.0f, false);
        y -= HELP_LINE_PITCH;
    }
}

HelpOverlay::~HelpOverlay() = default;

void HelpOverlay::draw() {
    // Covers enables, colour, blend function and matrix mode, but not the matrices, which are
    // pushed separately.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_TRANSFORM_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, DIM_ALPHA);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(width, 0);
    glVertex2i(width, height);
    glVertex2i(0, height);
    glEnd();

    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    text->draw();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace kw
