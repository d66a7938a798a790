/*
 * Builds the HUD's quads and held-item meshes ahead of time and draws them each frame. Layout
 * flows one way: resize computes the scale and rectangles, then showHotbar fills the slots, then
 * selectItem makes the icon and both held meshes. A daylight change re-enters at selectItem. draw
 * runs in two stages, the held item under the 3D projection and then text and quads under the
 * orthographic one, so their order matters.
 */
#include "Rendering/HudRenderer.h"

#include <GL/gl.h>

#include <cmath>

#include "Framework/AppGlobals.h"
#include "Framework/Clock.h"
#include "Framework/SpriteBatch.h"
#include "Rendering/IAnimalLabels.h"
#include "Rendering/Meshes/BlockMesh.h"
#include "Rendering/Meshes/QuadMesh.h"

namespace kw {

namespace {
constexpr float HELD_SCALE = 2.0f;
// Degrees of turn at sine 1: 16 * 3.1415927 is about 50.3.
constexpr float SWING_DEGREES_PER_SINE = 16.0f * 3.1415927f;
constexpr float PUT_DIP_PER_PHASE = 1.5f;
constexpr float SHADED_BRIGHTNESS = 0.5f;

std::unique_ptr<QuadMesh> cellQuad(const TexCell& cell, const ScreenRect& r) {
    return std::make_unique<QuadMesh>(cell.row, cell.column, r.x, r.y, r.width, r.height);
}
std::unique_ptr<QuadMesh> texelQuad(const TexelRect& texels, const ScreenRect& r) {
    return std::make_unique<QuadMesh>(texels, r.x, r.y, r.width, r.height, 1.0f);
}
}  // namespace

HudRenderer::HudRenderer(Terrain* terrain_, Camera* camera_, IAnimalLabels* animals_)
    : camera(camera_), terrain(terrain_), animals(animals_), fps(ticks()) {
    font = std::make_unique<FontSpriteCache>(false);
    // Lays out every quad and, through showHotbar, the held meshes, so draw can use the quads
    // without null checks.
    resize(scrW, scrH);
}

void HudRenderer::resize(int32_t width, int32_t height) {
    windowW = width;
    windowH = height;
    scale = hudScale(height, guiScale);
    orthoCamera = OrthoCamera();
    const HudRects rects = hudRects(windowW, windowH, scale);
    crosshair = cellQuad(CROSSHAIR_CELL, rects.crosshair);
    pickerGrid = texelQuad(PICKER_GRID_TEXELS, rects.pickerGrid);
    pickerStrip = texelQuad(PICKER_STRIP_TEXELS, rects.pickerStrip);
    cartIcon = cellQuad(CART_ICON_CELL, rects.cartIcon);
    fenceIcon = cellQuad(FENCE_ICON_CELL, rects.fenceIcon);
    // The hotbar quads depend on the scale too. This also selects the hotbar's held item again.
    showHotbar(hotbar);
}

HudRenderer::~HudRenderer() = default;

void HudRenderer::setDaylight(float level) {
    daylight = level;
    // Passing -1 keeps currentItem and rebuilds its meshes with the level just stored.
    selectItem(-1);
}

void HudRenderer::selectItem(int32_t item) {
    itemIcon.reset();
    heldMesh.reset();
    heldMeshShaded.reset();
    if (item != -1) currentItem = item;
    const HeldItemForm form = heldItemForm(currentItem);
    const TexCell c = form.icon;
    if (form.cube) {
        heldMesh = std::make_unique<BlockMesh>(c.row, c.column, 1.0f, daylight);
        // Brightness and daylight multiply: under a roof at daylight 0.6 the cube is lit by 0.5 *
        // 0.6 = 0.3.
        heldMeshShaded = std::make_unique<BlockMesh>(c.row, c.column, SHADED_BRIGHTNESS, daylight);
    } else {
        // In this overload the third argument is alpha, the fourth the face, and brightness comes
        // fifth.
        heldMesh = std::make_unique<BlockMesh>(c.row, c.column, 1.0f, 0, 1.0f, daylight);
        heldMeshShaded = std::make_unique<BlockMesh>(c.row, c.column, 1.0f, 0, SHADED_BRIGHTNESS, daylight);
    }
    heldIsFlat = form.flat;
    itemIcon = cellQuad(c, hudRects(windowW, windowH, scale).itemIcon);
}

void HudRenderer::showHotbar(const Hotbar& shown) {
    // resize passes the member itself, so shown may alias hotbar.
    hotbar = shown;
    hotbarFrameQuad = cellQuad(HOTBAR_FRAME_CELL, hotbarFrame(windowW, scale, hotbar.held));
    for (int32_t i = 0; i < HOTBAR_SLOTS; ++i)
        hotbarIcons[i] = cellQuad(heldItemForm(hotbar.items[size_t(i)]).icon, hotbarSlot(windowW, scale, i));
    selectItem(hotbar.heldItem());
}

void HudRenderer::startSwing() {
    swingAnim.start();
    putAnim.stop();
}

void HudRenderer::startPut() {
    putAnim.start();
    swingAnim.stop();
}

// Makes the same roof test as drawHeldItem; change both together. The terrain and camera must not
// be null.
const BlockMesh* HudRenderer::heldMeshToDraw() const {
    return heldUnderRoof(*terrain, camera->getPosition()) ? heldMeshShaded.get() : heldMesh.get();
}

void HudRenderer::showNotice(const std::string& text, uint32_t now, uint32_t durationMs) {
    notice = text;
    noticeShownAt = now;
    noticeMs = durationMs;
}

// An expired notice stays stored and is merely no longer returned; the next showNotice overwrites
// it.
std::string HudRenderer::noticeAt(uint32_t now) const {
    return !notice.empty() && noticeShown(noticeShownAt, now, noticeMs) ? notice : std::string();
}

void HudRenderer::fillText() {
    font->clear();
    const uint32_t now = ticks();
    const std::vector<std::string> stats = statsTexts(fps.frame(now), camera->getPosition());
    for (int32_t line = 0; line < STATS_LINES; ++line)
        font->addText(statsX(scale), statsY(windowH, line), stats[line], 1.0f, false);
    const std::string shown = noticeAt(now);
    if (!shown.empty()) font->addText(statsX(scale), statsY(windowH, HUD_NOTICE_LINE), shown, 1.0f, false);
    if (!pickerName.empty())
        font->addText(statsX(scale), statsY(windowH, HUD_PICKER_NAME_LINE), pickerName, 1.0f, false);
    // Labels come last, so returning here skips nothing else.
    if (!animals) return;
    for (const AnimalLabel& label : animals->labels())
        font->addText(static_cast<int32_t>(label.x), static_cast<int32_t>(label.y), label.text, 1.0f, false);
}

void HudRenderer::draw(bool pickerOpen) {
    if (hidden) return;
    glDisable(GL_FOG);
    // Must come before loadMatrices, which replaces the 3D projection this needs.
    drawHeldItem();
    loadMatrices(orthoCamera);
    glEnable(GL_BLEND);
    fillText();
    font->draw();
    if (itemIcon) itemIcon->draw();
    crosshair->draw();
    if (!pickerOpen) {
        hotbarFrameQuad->draw();
        for (const auto& icon : hotbarIcons) icon->draw();
    }
    if (pickerOpen) {
        pickerGrid->draw();
        pickerStrip->draw();
        cartIcon->draw();
        fenceIcon->draw();
    }
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
}

// Drawn in eye space with the 3D projection still loaded, over everything.
void HudRenderer::drawHeldItem() {
    BlockMesh* mesh = heldUnderRoof(*terrain, camera->getPosition()) ? heldMeshShaded.get() : heldMesh.get();
    if (!mesh) return;
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    // Dropping the camera's transform fixes the item to the screen however the view turns.
    glLoadIdentity();
    const Vec3 at = heldItemOffset(heldIsFlat);
    glTranslatef(at.x, at.y, at.z);
    glScalef(HELD_SCALE, HELD_SCALE, HELD_SCALE);
    if (swingAnim.update()) {
        const float s = std::sin(swingAnim.getPhase());
        // The scale set above applies to this shift too: at sine 1 the item moves 2 units down and
        // 2 away in eye space.
        glTranslatef(0.0f, -s, -s);
        glRotatef(s * SWING_DEGREES_PER_SINE, -1.0f, 0.5f, 0.0f);
    }
    // Also doubled by the scale, so the dip is 3 eye units per unit of phase.
    if (putAnim.update()) glTranslatef(0.0f, -PUT_DIP_PER_PHASE * putAnim.getPhase(), 0.0f);
    if (heldIsFlat) glEnable(GL_BLEND);
    mesh->draw();
    if (heldIsFlat) glDisable(GL_BLEND);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

}  // namespace kw
