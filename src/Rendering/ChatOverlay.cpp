/*
 * Fills two text batches from the laid-out rows, one for each colour, then draws the dimmed boxes
 * and the texts over them in window coordinates. The batches are filled anew on every draw, and
 * the GL state changed for it is put back at the end.
 */
#include "Rendering/ChatOverlay.h"

#include <GL/gl.h>

#include "Framework/SpriteBatch.h"

namespace kw {

namespace {

constexpr float BACKDROP_ALPHA = 0.45f;

// Texturing is off for the plain quad and on again afterwards for the glyphs.
void dim(const ScreenRect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, BACKDROP_ALPHA);
    glBegin(GL_QUADS);
    glVertex2i(r.x, r.y);
    glVertex2i(r.x + r.width, r.y);
    glVertex2i(r.x + r.width, r.y + r.height);
    glVertex2i(r.x, r.y + r.height);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

}  // namespace

ChatOverlay::ChatOverlay()
    : plain(std::make_unique<FontSpriteCache>(false)), marked(std::make_unique<FontSpriteCache>(false)) {}

ChatOverlay::~ChatOverlay() = default;

void ChatOverlay::resized() { orthoCamera = OrthoCamera(); }

void ChatOverlay::add(const TextRow& row, int32_t scale) {
    (row.marked ? marked : plain)->addText(row.x, row.y, row.text, static_cast<float>(scale), false);
}

void ChatOverlay::draw(const ChatView& chat, const PlayerListView* list) {
    // Cleared before the early return, so that the batches are empty when nothing is shown.
    plain->clear();
    marked->clear();
    if (chat.rows.empty() && !chat.open && !list) return;
    for (const TextRow& row : chat.rows) add(row, chat.scale);
    if (chat.open) {
        add(chat.typed, chat.scale);
        add(chat.cursor, chat.scale);
    }
    if (list)
        for (const TextRow& row : list->rows) add(row, list->scale);

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    loadMatrices(orthoCamera);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (chat.open) {
        dim(chat.backdrop);
        // Where the field lies on the backdrop it is dimmed twice: 0.55 * 0.55 leaves about 0.3 of
        // the view.
        dim(chat.field);
    }
    if (list) dim(list->panel);
    // The dimming left a translucent black as the current colour.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    plain->draw();
    glColor4f(1.0f, 0.85f, 0.1f, 1.0f);
    marked->draw();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopAttrib();
}

}  // namespace kw
