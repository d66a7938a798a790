// The menus: one screen at a time (main, terrain, worlds, settings, memory,
// texture pack, controls), each a tiled background, a title and named buttons in a
// sprite batch. A press hit-tests the batch and hands the button's action
// to the screen's handler; each screen's builder and handler live in their
// own file under States/Menu. The menu reads the settings files when it
// opens and writes them when the player changes them. Entering a world
// passes a one-frame loading text, then the scene replaces the menu.
// Window work goes through an IMenuPlatform, so the flow runs in tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Camera.h"
#include "Framework/SpriteBatch.h"
#include "Framework/State.h"
#include "States/Menu/IMenuPlatform.h"
#include "States/Menu/MenuAction.h"

namespace kw {

struct GameSettings;
class StateManager;

enum class MenuScreen {
    MainScreen,
    TerrainScreen,
    WorldsScreen,
    SettingsScreen,
    MemoryScreen,
    TexturePackScreen,
    ControlsScreen
};

enum class MemoryPurpose { Connect = 0, NewWorld = 1, LoadWorld = 2 };

// How the main screen is shown. From play, Load World is offered even when
// no saved world is counted; everywhere else only when one is.
enum class MenuMode { Default, FromPlay };

// A button of a screen's table: a label index (labelText) or, when it is
// negative, a fixed text; and the action of its press.
struct MenuButton {
    int32_t label;
    const char* text;
    MenuAction action;
};

class MenuState : public State {
public:
    // The menus of the game: the manager's settings and the real platform.
    MenuState(StateManager* manager, MenuMode mode);
    // settings: the value the menus read from the files, change and store.
    MenuState(StateManager* manager, MenuMode mode, std::unique_ptr<IMenuPlatform> platform, GameSettings* settings);
    ~MenuState() override;

    void hook() override {}
    // Space starts a noise world at once.
    void handleKeys(const KeyFlags& keys, int32_t modifiers, uint32_t frameMs) override;
    // A held left button presses at the pointer; a frame without it re-arms.
    void handleMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& buttons, uint32_t frameMs) override;
    // Acts once per press: hit-tests the screen and runs the action.
    void handlePress(int32_t x, int32_t y, uint32_t frameMs) override;
    void handleRelease() override { pressReady = true; }
    void tick(uint32_t frameMs) override;

    // One line on the main screen: why play on a server ended.
    void showPlayEnded(const std::string& text);
    const std::string& getNotice() const { return notice; }

    // Screen builders: each replaces both batches.
    void showMain(MenuMode mode);
    void showTerrain();
    void showWorlds();
    void showSettings();
    void showMemory();
    void showTexturePack();
    void showControls();
    void showSlotLabel();
    // The worlds screen's stepping: to the nearest existing slot, else unchanged.
    void previousWorld();
    void nextWorld();

    // Runs a button action on the current screen (None is a press on no button).
    void runAction(MenuAction action);

    MenuScreen getScreen() const { return screen; }
    int32_t getSelectedSlot() const { return selectedSlot; }
    void setSelectedSlot(int32_t slot) { selectedSlot = slot; }
    bool getServerFlag() const { return serverFlag; }
    int32_t getTerrainSource() const { return terrainSource; }
    MemoryPurpose getMemoryPurpose() const { return memoryPurpose; }
    const FontSpriteCache& getScreenBatch() const { return *screenBatch; }
    const FontSpriteCache& getOverlayBatch() const { return *overlayBatch; }

private:
    void beginScreen(const std::string& title, int32_t row, int32_t column);
    void addButton(float x, float y, const std::string& label, MenuAction action, float width, float height);
    void addColumnButtons(const MenuButton* buttons, int count);
    void addBackButton(MenuAction action);
    void drawLoadingText(const std::string& text);
    void quickStart();
    void deleteSelectedWorld();
    // Shows the loading text this frame; true when it was drawn.
    bool tickLoadingSteps();

    void handleMain(MenuAction action);
    void handleTerrain(MenuAction action);
    void handleWorlds(MenuAction action);
    void handleSettings(MenuAction action);
    void handleMemory(MenuAction action);
    void handleTexturePack(MenuAction action);
    void handleControls(MenuAction action);

    StateManager* manager;
    GameSettings* settings;
    std::unique_ptr<IMenuPlatform> platform;
    std::unique_ptr<FontSpriteCache> screenBatch;
    std::unique_ptr<FontSpriteCache> overlayBatch;
    bool pressReady = false;
    MenuScreen screen = MenuScreen::MainScreen;
    int32_t selectedSlot = 1;
    int32_t newWorldStep = 0;
    int32_t loadStep = 0;
    int32_t connectStep = 0;
    int32_t terrainSource = 0;
    bool serverFlag = false;
    float sloganPhase = 0.0f;
    std::string worldFileName;
    MemoryPurpose memoryPurpose = MemoryPurpose::Connect;
    OrthoCamera orthoCamera;
    std::string notice;
};

}  // namespace kw
