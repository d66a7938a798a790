// The heads-up display drawn over the 3D view while a world is played: the
// held item at the lower right (swinging on a dig, dipping on a put, half
// bright under a roof), the crosshair, the selected item's icon, four lines
// of stats (frames per second, camera x, y, z), the animals' name labels and,
// while the picker is open, the picker's four areas. It handles no input:
// the scene tells it the selected item, digs, puts and key p, and maps
// picker clicks itself. The window size is read at construction and on resize.
// Rectangles, item forms and texts are the pure functions of HudLayout.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Framework/Camera.h"
#include "Rendering/Animation.h"
#include "Rendering/HudLayout.h"
#include "World/Hotbar.h"

namespace kw {

class BlockMesh;
class FontSpriteCache;
class IAnimalLabels;
class QuadMesh;
class Terrain;

constexpr int32_t SWING_MS = 500;
constexpr int32_t PUT_MS = 250;

class HudRenderer {
public:
    // animals may be null (no labels). Builds every quad and shows item 0.
    HudRenderer(Terrain* terrain, Camera* camera, IAnimalLabels* animals);
    virtual ~HudRenderer();

    // -1 rebuilds the current item; any other value selects it.
    void selectItem(int32_t item);
    // The nine slots at the bottom, the held one framed; the held item follows.
    void showHotbar(const Hotbar& hotbar);
    // The name of the item under the pointer while the picker is open; "" for none.
    void setPickerName(const std::string& name) { pickerName = name; }
    const std::string& getPickerName() const { return pickerName; }
    // The held meshes bake the daylight into their colours: a new level
    // rebuilds them.
    void setDaylight(float level);
    // Draws one frame of HUD unless hidden; the picker areas only when open.
    void draw(bool pickerOpen);
    // Each stops the other: at most one hand movement runs.
    void startSwing();
    void startPut();
    void toggleVisible() { hidden = !hidden; }
    // Shows one line of text under the stats for durationMs from now.
    void showNotice(const std::string& text, uint32_t now, uint32_t durationMs = HUD_NOTICE_MS);
    // The notice shown at now; empty when none is up.
    std::string noticeAt(uint32_t now) const;
    float getScale() const { return scale; }
    // Lays everything out again for a window of this size.
    void resize(int32_t width, int32_t height);

    bool isHidden() const { return hidden; }
    int32_t getCurrentItem() const { return currentItem; }
    bool isHeldFlat() const { return heldIsFlat; }
    // The held mesh a draw would show: the half-bright one under a roof.
    const BlockMesh* heldMeshToDraw() const;
    const QuadMesh* getItemIcon() const { return itemIcon.get(); }
    // Refills the text batch for this frame (stats and labels) without drawing.
    void fillText();
    const FontSpriteCache& getFont() const { return *font; }

private:
    float daylight = 1.0f;
    void drawHeldItem();

    Camera* camera;
    Terrain* terrain;
    IAnimalLabels* animals;
    std::unique_ptr<QuadMesh> crosshair;
    std::unique_ptr<QuadMesh> itemIcon;
    std::unique_ptr<BlockMesh> heldMesh;
    std::unique_ptr<BlockMesh> heldMeshShaded;
    Animation swingAnim{SWING_MS};
    Animation putAnim{PUT_MS};
    float scale = 1.0f;
    std::unique_ptr<FontSpriteCache> font;
    std::unique_ptr<QuadMesh> pickerGrid;
    std::unique_ptr<QuadMesh> pickerStrip;
    std::unique_ptr<QuadMesh> cartIcon;
    std::unique_ptr<QuadMesh> fenceIcon;
    Hotbar hotbar;
    std::unique_ptr<QuadMesh> hotbarFrameQuad;
    std::unique_ptr<QuadMesh> hotbarIcons[HOTBAR_SLOTS];
    std::string pickerName;
    bool heldIsFlat = false;
    bool hidden = false;
    OrthoCamera orthoCamera;
    int32_t currentItem = 0;
    std::string notice;
    uint32_t noticeShownAt = 0;
    uint32_t noticeMs = HUD_NOTICE_MS;
    FpsCounter fps;
    int32_t windowW = 0, windowH = 0;
};

}  // namespace kw
