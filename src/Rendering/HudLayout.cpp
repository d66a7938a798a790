/*
 * Turns window size and HUD scale into pixel rectangles, and item numbers, positions and times
 * into what the HUD shows. The factor from hudScale runs through scaledPixels into the icon,
 * strip, hotbar and stats positions, so these line up only when given the same scale. FpsCounter
 * alone keeps state between calls.
 */
#include "Rendering/HudLayout.h"

#include <cstdio>

#include "World/Terrain.h"

namespace kw {

namespace {
constexpr int32_t CROSSHAIR_SIZE = 32;
constexpr int32_t ICON_SIZE = 32;
constexpr int32_t STRIP_WIDTH = 24;
constexpr int32_t STRIP_HEIGHT = 192;
constexpr int32_t CORNER_ICON_SIZE = 16;
constexpr int32_t HOTBAR_SLOT_SIZE = 20;
constexpr int32_t HOTBAR_GAP = 4;
constexpr long FPS_UNMEASURED = 99999;
}  // namespace

float hudScale(int32_t windowHeight, int32_t chosenScale) {
    if (chosenScale > 0) return 1.125f * static_cast<float>(chosenScale);
    return static_cast<float>(windowHeight) / 320.0f * 1.5f;
}

int32_t scaledPixels(float scale, int32_t n) { return static_cast<int32_t>(static_cast<float>(n) * scale); }

HudRects hudRects(int32_t w, int32_t h, float scale) {
    HudRects r;
    r.crosshair = {w / 2 - CROSSHAIR_SIZE / 2, h / 2 - CROSSHAIR_SIZE / 2, CROSSHAIR_SIZE, CROSSHAIR_SIZE};
    const int32_t icon = scaledPixels(scale, ICON_SIZE);
    r.itemIcon = {0, h - icon, icon, icon};
    // Goes negative in a window taller than wide: 480 x 640 gives x = -80, cutting both sides
    // equally.
    r.pickerGrid = {(w - h) / 2, 0, h, h};
    const int32_t stripW = scaledPixels(scale, STRIP_WIDTH), stripH = scaledPixels(scale, STRIP_HEIGHT);
    r.pickerStrip = {w - stripW, h - stripH, stripW, stripH};
    const int32_t corner = scaledPixels(scale, CORNER_ICON_SIZE);
    r.cartIcon = {w - corner, 0, corner, corner};
    r.fenceIcon = {0, 0, corner, corner};
    return r;
}

HeldItemForm heldItemForm(int32_t item) {
    HeldItemForm f;
    if (item >= 0 && item < 64) {
        // Block numbers run one above item numbers, so item 0 takes its icon from block 1.
        f.icon = blockRow(uint8_t(item + 1)).faces[FACE_TOP];
    } else if (item >= 64 && item < ITEM_DOOR) {
        f.icon = {item - 62, 8};
        f.cube = item == ITEM_GLASS;
        f.flat = true;
    } else if (item == ITEM_DOOR) {
        f.icon = {0, 8};
        f.cube = false;
        f.flat = true;
    } else if (item == ITEM_CART) {
        f.icon = CART_ICON_CELL;
        f.cube = false;
        f.flat = true;
    } else if (item == ITEM_FENCE) {
        f.icon = FENCE_ICON_CELL;
        f.cube = false;
        f.flat = true;
    } else {
        // The defaults stay, a cube not held flat.
        f.icon = {0, 0};
    }
    return f;
}

Vec3 heldItemOffset(bool flat) { return flat ? Vec3(2.0f, -2.0f, -4.5f) : Vec3(3.0f, -3.0f, -4.5f); }

bool heldUnderRoof(const Terrain& terrain, const Vec3& p) {
    return terrain.isUnderRoof(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), static_cast<int32_t>(p.z));
}

long FpsCounter::frame(uint32_t now) {
    // Unsigned subtraction survives the clock's wrap; a clock that steps back gives a negative d,
    // reported as unmeasured. 16 ms gives 62, and anything over 1000 ms gives 0.
    const int32_t d = static_cast<int32_t>(now - last);
    last = now;
    return d <= 0 ? FPS_UNMEASURED : 1000 / d;
}

std::vector<std::string> statsTexts(long fps, const Vec3& p) {
    char buf[4][64];
    std::snprintf(buf[0], sizeof buf[0], "FPS %ld", fps);
    std::snprintf(buf[1], sizeof buf[1], "x %.0f", static_cast<double>(p.x));
    std::snprintf(buf[2], sizeof buf[2], "y %.0f", static_cast<double>(p.y));
    std::snprintf(buf[3], sizeof buf[3], "z %.0f", static_cast<double>(p.z));
    return {buf[0], buf[1], buf[2], buf[3]};
}

// At shownAt 4294967000 and now 704 the difference wraps to 1000, so a 5000 ms notice is still up.
bool noticeShown(uint32_t shownAt, uint32_t now, uint32_t durationMs) { return now - shownAt < durationMs; }

ScreenRect hotbarSlot(int32_t windowW, float scale, int32_t i) {
    const int32_t size = scaledPixels(scale, HOTBAR_SLOT_SIZE), gap = scaledPixels(scale, HOTBAR_GAP);
    // At scale 2.25 a slot is 45 and a gap 9, so the row is 477 wide; in a 640 window slot 0
    // starts at 81 and slot 1 at 135.
    const int32_t width = 9 * size + 8 * gap;
    return {(windowW - width) / 2 + i * (size + gap), gap, size, size};
}

ScreenRect hotbarFrame(int32_t windowW, float scale, int32_t held) {
    const ScreenRect s = hotbarSlot(windowW, scale, held);
    // Half the gap, so the frame stops short of the neighbouring slots: a gap of 9 gives a rim of
    // 4.
    const int32_t rim = scaledPixels(scale, HOTBAR_GAP) / 2;
    return {s.x - rim, s.y - rim, s.width + 2 * rim, s.height + 2 * rim};
}

int32_t statsX(float scale) { return 10 + scaledPixels(scale, ICON_SIZE); }

int32_t statsY(int32_t windowH, int32_t line) { return windowH - 20 * (line + 1); }

}  // namespace kw
