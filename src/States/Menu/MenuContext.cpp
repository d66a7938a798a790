/*
 * Fills the sprite batches that the menu screens are drawn from. A screen begins with beginScreen
 * or beginOverlayScreen, which empty both batches and set the title, and then adds its buttons and
 * texts; anything added before that is lost. Buttons carry the name of their action, and texts are
 * scaled to the room they have.
 */
#include "States/Menu/MenuContext.h"

#include <algorithm>

#include "Core/GameSettings.h"
#include "Framework/AppGlobals.h"
#include "States/Menu/MenuTexts.h"

namespace kw {

namespace {
// The space pack has its own menu background.
constexpr int32_t SPACE_BACKGROUND_ROW = 7;
constexpr int32_t SPACE_BACKGROUND_COLUMN = 4;
}  // namespace

// Without bindings from the caller the context's own set stands in, so the pointer may be null.
MenuContext::MenuContext(GameSettings& settings, IMenuPlatform& platform, KeyBindings* bindings)
    : settings(settings), platform(platform), bindings(bindings ? *bindings : ownBindings) {}

// The row and column pick a cell of a 16 by 16 sheet: row 2, column 5 starts at u 0.3125 and v
// 0.125. With texture pack 1 the caller's choice is overruled. Tiles may reach past the right and
// top edges, so no strip stays bare.
void MenuContext::beginScreen(const std::string& title, int32_t row, int32_t column) {
    screenBatch.clear();
    overlayBatch.clear();
    if (settings.texturePack == 1) {
        row = SPACE_BACKGROUND_ROW;
        column = SPACE_BACKGROUND_COLUMN;
    }
    const float uLeft = column / 16.0f;
    const float vTop = row / 16.0f;
    for (int32_t x = 0; x < scrW; x += 32)
        for (int32_t y = 0; y < scrH; y += 32)
            screenBatch.addSprite(Sprite(x, y, 32, 32, uLeft, uLeft + 1 / 16.0f, vTop, vTop + 1 / 16.0f));
    addTitle(title);
}

void MenuContext::beginOverlayScreen(const std::string& title) {
    screenBatch.clear();
    overlayBatch.clear();
    addTitle(title);
}

void MenuContext::addTitle(const std::string& title) {
    // Centred, unless that reaches the right-hand column (Back is at its
    // top); then against it, and smaller when even that is too narrow.
    const float right = scrW - 80.0f * menuUnit(scrW, scrH) - TEXT_MARGIN;
    const float scale = menuTextScale(title.size(), right - TEXT_MARGIN);
    const float width = 11.0f * scale * static_cast<float>(title.size());
    // The left margin is applied last and wins over the other limits. "Join a Server" at scale 1
    // is 143 wide and starts at 248 in a window 640 wide, if the right-hand column leaves room.
    const float x = std::max(TEXT_MARGIN, std::min(scrW / 2.0f - width / 2.0f, right - width));
    screenBatch.addText(static_cast<int32_t>(x), scrH - static_cast<int32_t>(20.0f * menuTextUnit()), title, scale,
                        false);
}

void MenuContext::addFittedText(float x, int32_t y, const std::string& text, float width) {
    screenBatch.addText(static_cast<int32_t>(x), y, text, menuTextScale(text.size(), width), false);
}

void MenuContext::addButton(const ButtonBox& box, const std::string& label, MenuAction action) {
    // Cells row 10, columns 0..3 hold the button image.
    screenBatch.addNamedSprite(
        Sprite(static_cast<int32_t>(box.x), static_cast<int32_t>(box.y), static_cast<int32_t>(box.width),
               static_cast<int32_t>(box.height), 0.0f, 0.25f, 0.625f, 0.6875f),
        menuActionName(action));
    // The same inset moves the label right and up from the box's lower left corner, and comes off
    // its room.
    const int32_t inset = labelInset(scrW, scrH);
    // A label too long for a narrow button is drawn smaller, never past its edge.
    addFittedText(box.x + inset, static_cast<int32_t>(box.y + inset), label, box.width - inset - TEXT_MARGIN);
}

// A label of 0 or more is a number for labelText; a negative one means the button's own text is
// used. count must not exceed the array's length.
void MenuContext::addColumnButtons(const MenuButton* buttons, int count) {
    for (int i = 0; i < count; ++i) {
        const char* label = buttons[i].label >= 0 ? labelText(buttons[i].label) : menuText(buttons[i].text);
        addButton(columnButton(i, scrW, scrH), label, buttons[i].action);
    }
}

void MenuContext::addBackButton(MenuAction action) { addButton(backButton(scrW, scrH), labelText(LABEL_BACK), action); }

}  // namespace kw
