// Where the HUD puts things and what it shows, as pure functions of the
// window size, the HUD scale, the item number and the clock: the rectangles
// of the crosshair, the item icon and the picker areas, each item's icon
// cell and held form, the stats texts and the frame rate. No GL; the
// HudRenderer builds its meshes from these.
#pragma once

#include "World/Items.h"

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Vec.h"
#include "Rendering/Meshes/CubeVertices.h"
#include "Rendering/Meshes/QuadMesh.h"

namespace kw {

class Terrain;

// Window pixels, origin bottom left; (x, y) is the bottom-left corner.
struct ScreenRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// At the GUI scale Auto (0), 1.5 per 320 pixels of window height (2.25 for
// 480); at a chosen scale 1, 2 or 3, 1.125 times it (the HUD's share of
// the menus' unit).
float hudScale(int32_t windowHeight, int32_t chosenScale = 0);
// n pixels at the HUD scale, truncated.
int32_t scaledPixels(float scale, int32_t n);

struct HudRects {
    ScreenRect crosshair;    // 32 x 32 at the window centre, never scaled
    ScreenRect itemIcon;     // top-left corner
    ScreenRect pickerGrid;   // 8 x 8 cube items over a centred square as high as the window
    ScreenRect pickerStrip;  // eight entity items down the top of the right edge
    ScreenRect cartIcon;     // bottom-right corner
    ScreenRect fenceIcon;    // bottom-left corner
};
HudRects hudRects(int32_t windowW, int32_t windowH, float scale);

// Slot i (0..8) of the hotbar: nine squares side by side, centred at the
// bottom; and the frame behind the held one, reaching past it on each side.
ScreenRect hotbarSlot(int32_t windowW, float scale, int32_t i);
ScreenRect hotbarFrame(int32_t windowW, float scale, int32_t held);
// The button cell behind the held slot.
constexpr TexCell HOTBAR_FRAME_CELL = {10, 0};

// The texture regions the picker areas show.
constexpr TexelRect PICKER_GRID_TEXELS = {0, 128, 0, 128};
constexpr TexelRect PICKER_STRIP_TEXELS = {128, 144, 0, 128};
constexpr TexCell CROSSHAIR_CELL = {0, 7};
constexpr TexCell CART_ICON_CELL = {7, 9};
constexpr TexCell FENCE_ICON_CELL = {4, 11};

struct HeldItemForm {
    TexCell icon;
    bool cube = true;   // a whole cube, else one flat face
    bool flat = false;  // held at the sprites' nearer position, blended
};
// Cube items 0..63 are cubes; every other item is held flat, glass (66) as
// a cube at the flat position. Numbers outside the picker show item 0.
HeldItemForm heldItemForm(int32_t item);
// Where the held item sits in front of the eye, before it is scaled by 2.
Vec3 heldItemOffset(bool flat);
// The cell the camera is in (each coordinate truncated) is under a roof.
bool heldUnderRoof(const Terrain& terrain, const Vec3& cameraPos);

// Frames per second from the time between two drawn frames; 99999 when no
// whole millisecond has passed.
class FpsCounter {
public:
    explicit FpsCounter(uint32_t start) : last(start) {}
    long frame(uint32_t now);

private:
    uint32_t last;
};

constexpr int32_t STATS_LINES = 4;
// "FPS n", then the camera's x, y and z rounded to whole numbers.
std::vector<std::string> statsTexts(long fps, const Vec3& cameraPos);
// A notice (a failed save) stays on the HUD this long, below the stats.
constexpr uint32_t HUD_NOTICE_MS = 5000;
constexpr int32_t HUD_NOTICE_LINE = STATS_LINES + 1;
// Whether a notice shown at shownAt for durationMs is still up at now (wrap-around safe).
bool noticeShown(uint32_t shownAt, uint32_t now, uint32_t durationMs = HUD_NOTICE_MS);
// The picker's line naming the item under the pointer, under the notice's.
constexpr int32_t HUD_PICKER_NAME_LINE = HUD_NOTICE_LINE + 1;
// The stats column starts just right of the item icon, one line per 20 pixels from the top.
int32_t statsX(float scale);
int32_t statsY(int32_t windowH, int32_t line);

}  // namespace kw
