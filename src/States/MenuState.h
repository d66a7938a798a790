// The menus: a stack of screens (States/Menu), the top one showing. A
// press hit-tests the screen batch and hands the button's action to the
// top screen, whose answer pushes, replaces or closes screens, or enters a
// world. Keys drive every screen the same way (MenuKeys): Up and Down
// highlight a button, Enter presses it, Escape goes back one screen through
// the screen's own Back (so it stores what Back stores) and quits the game
// from the main screen or a first screen with nothing below it. The menu
// reads the settings files when it opens; the screens write them when the
// player changes them. Entering a world passes a one-frame
// loading text, then the scene replaces the menu. Window work goes through
// an IMenuPlatform, so the flow runs in tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Framework/Camera.h"
#include "Framework/SpriteBatch.h"
#include "Framework/State.h"
#include "States/Menu/IMenuPlatform.h"
#include "States/Menu/MenuAction.h"
#include "States/Menu/MenuContext.h"
#include "States/Menu/MenuKeys.h"
#include "States/Menu/MenuMode.h"
#include "States/Menu/MenuScreen.h"

namespace kw {

struct GameSettings;
class StateManager;

class MenuState : public State {
public:
    // The menus of the game: the manager's settings and the real platform.
    MenuState(StateManager* manager, MenuMode mode);
    // settings: the value the menus read from the files, change and store;
    // bindings: the keys of play (the game's own when none are given).
    MenuState(MenuMode mode, std::unique_ptr<IMenuPlatform> platform, GameSettings* settings,
              KeyBindings* bindings = nullptr);
    ~MenuState() override;

    void hook() override {}
    // Up, Down, Enter and Escape once per press, then the keys to the top
    // screen (Space starts a noise world at once).
    void handleKeys(const KeyFlags& keys, int32_t modifiers, uint32_t frameMs) override;
    // A held left button presses at the pointer; a frame without it re-arms.
    void handleMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& buttons, uint32_t frameMs) override;
    // Acts once per press: hit-tests the screen and runs the action.
    void handlePress(int32_t x, int32_t y, uint32_t frameMs) override;
    void handleRelease() override { pressReady = true; }
    // To the top screen, which may take it (the Join screen's fields).
    void handleText(const std::string& typed, const std::vector<EditKey>& edits) override;
    bool takesText() const override;
    // To the top screen while it waits for a key (the Keys screen).
    bool handleKeyPress(int32_t key) override;
    void tick(uint32_t frameMs) override;
    void resized() override;

    // One line on the main screen: why play on a server ended.
    void showPlayEnded(const std::string& text);
    const std::string& getNotice() const { return context.getNotice(); }

    // Opens screen over the current one and builds it.
    void pushScreen(std::unique_ptr<MenuScreen> screen);
    // Runs a button action on the top screen (None is a press on no button).
    void runAction(MenuAction action);

    MenuScreenId getScreen() const;
    // The button the keys highlight, counted in layout order; -1 for none.
    int32_t getHighlight() const { return keys.getHighlight(); }
    // How many screens are open, the one showing included.
    int32_t getScreenDepth() const { return static_cast<int32_t>(screens.size()); }
    int32_t getSelectedSlot() const { return context.getChoices().selectedSlot; }
    void setSelectedSlot(int32_t slot) { context.getChoices().selectedSlot = slot; }
    bool getServerFlag() const { return context.getChoices().serverFlag; }
    int32_t getTerrainSource() const { return context.getChoices().terrainSource; }
    MemoryPurpose getMemoryPurpose() const { return context.getChoices().memoryPurpose; }
    const FontSpriteCache& getScreenBatch() const { return context.getScreenBatch(); }
    const FontSpriteCache& getOverlayBatch() const { return context.getOverlayBatch(); }

private:
    // Does what the top screen answered, then builds whatever shows.
    void apply(MenuStep step);
    // Escape: back one screen, or the end of the game.
    void escape();
    // The loading text of the world being entered, drawn in place of the screen.
    void drawLoadingText();
    void enterWorld();

    std::unique_ptr<IMenuPlatform> platform;
    MenuContext context;
    // The bottom screen first; only the last one shows.
    std::vector<std::unique_ptr<MenuScreen>> screens;
    bool pressReady = false;
    MenuKeys keys;
    // Chosen on the memory screen; its loading text shows for one frame first.
    std::optional<MemoryPurpose> entering;
    bool loadingShown = false;
    OrthoCamera orthoCamera;
};

}  // namespace kw
