// What every menu screen works with: the settings value, the platform, the
// screen and overlay batches with the helpers that lay a screen out, and the
// choices a world's start gathers on its way through several screens.
#pragma once

#include <cstdint>
#include <string>

#include "Framework/KeyBindings.h"
#include "Framework/SpriteBatch.h"
#include "States/JoinRequest.h"
#include "States/Menu/IMenuPlatform.h"
#include "States/Menu/MenuAction.h"
#include "States/Menu/MenuLayout.h"

namespace kw {

struct GameSettings;

// What the memory screen leads to once its choice is made.
enum class MemoryPurpose { Connect = 0, NewWorld = 1, LoadWorld = 2, Timelapse = 3 };

// Chosen on one screen, used on a later one.
struct MenuChoices {
    int32_t terrainSource = 0;
    // The world entered next is hosted on the network.
    bool serverFlag = false;
    int32_t selectedSlot = 1;
    MemoryPurpose memoryPurpose = MemoryPurpose::Connect;
    // The server the Join screen joins.
    JoinRequest join;
};

// A button of a screen's table: a label index (labelText) or, when it is
// negative, a fixed text; and the action of its press.
struct MenuButton {
    int32_t label;
    const char* text;
    MenuAction action;
};

class MenuContext {
public:
    // settings, platform and bindings outlive the context; without bindings
    // the context keeps the game's own.
    MenuContext(GameSettings& settings, IMenuPlatform& platform, KeyBindings* bindings = nullptr);
    MenuContext(const MenuContext&) = delete;
    MenuContext& operator=(const MenuContext&) = delete;

    GameSettings& getSettings() { return settings; }
    IMenuPlatform& getPlatform() { return platform; }
    KeyBindings& getKeyBindings() { return bindings; }
    MenuChoices& getChoices() { return choices; }
    const MenuChoices& getChoices() const { return choices; }
    FontSpriteCache& getScreenBatch() { return screenBatch; }
    const FontSpriteCache& getScreenBatch() const { return screenBatch; }
    FontSpriteCache& getOverlayBatch() { return overlayBatch; }
    const FontSpriteCache& getOverlayBatch() const { return overlayBatch; }
    // Why play on a server ended: one line on the main screen.
    const std::string& getNotice() const { return notice; }
    void setNotice(const std::string& text) { notice = text; }

    // Empties both batches, tiles the window with the texture map's cell
    // (row, column) and centres the title at the top.
    void beginScreen(const std::string& title, int32_t row, int32_t column);
    // Empties both batches and centres the title, over whatever is drawn below.
    void beginOverlayScreen(const std::string& title);
    // Text at (x, y), drawn smaller when it is wider than `width`.
    void addFittedText(float x, int32_t y, const std::string& text, float width);
    // A button sprite named after its action, with the label inset on it.
    void addButton(const ButtonBox& box, const std::string& label, MenuAction action);
    // The first count buttons of the table down the centre column.
    void addColumnButtons(const MenuButton* buttons, int count);
    // The Back label in the top-right corner.
    void addBackButton(MenuAction action);

private:
    // Pixels kept between a text and a button's edge or the window's.
    static constexpr float TEXT_MARGIN = 4.0f;
    void addTitle(const std::string& title);

    GameSettings& settings;
    IMenuPlatform& platform;
    KeyBindings ownBindings = KeyBindings::defaults();
    KeyBindings& bindings;
    MenuChoices choices;
    std::string notice;
    // Declared in drawing order; the overlay goes first.
    FontSpriteCache screenBatch{true};
    FontSpriteCache overlayBatch{true};
};

}  // namespace kw
