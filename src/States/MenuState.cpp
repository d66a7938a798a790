#include "States/MenuState.h"

#include <cmath>

#include "Core/Files.h"
#include "Core/SettingsFiles.h"
#include "Framework/AppGlobals.h"
#include "Framework/Pointer.h"
#include "Framework/Sound.h"
#include "Framework/StateManager.h"
#include "States/Menu/GameMenuPlatform.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuTexts.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {
// The space pack has its own menu background.
constexpr int32_t SPACE_BACKGROUND_ROW = 7;
constexpr int32_t SPACE_BACKGROUND_COLUMN = 4;
}  // namespace

MenuState::MenuState(StateManager* manager, MenuMode mode)
    : MenuState(manager, mode, std::make_unique<GameMenuPlatform>(manager), &manager->getSettings()) {}

MenuState::MenuState(StateManager* manager, MenuMode mode, std::unique_ptr<IMenuPlatform> platform,
                     GameSettings* settings)
    : manager(manager),
      settings(settings),
      platform(std::move(platform)),
      screenBatch(std::make_unique<FontSpriteCache>(true)),
      overlayBatch(std::make_unique<FontSpriteCache>(true)) {
    this->platform->beginMenu(orthoCamera);
    // Every file there is, even before the first pack is chosen: the
    // settings are stored whole, and must not lose what the files hold.
    loadSettings(*settings);
    if (fileExists(TEXMAP_SETTINGS_FILE)) {
        this->platform->selectTexturePack(settings->texturePack);
        showMain(mode);
    } else {
        showTexturePack();
    }
}

MenuState::~MenuState() {
    overlayBatch.reset();
    screenBatch.reset();
}

void MenuState::showPlayEnded(const std::string& text) {
    notice = text;
    if (screen == MenuScreen::MainScreen) showMain(MenuMode::Default);
}

void MenuState::handleKeys(const KeyFlags& keys, int32_t, uint32_t) {
    if (keys.space) quickStart();
}

void MenuState::handleMouse(int32_t, int32_t, int32_t, const MouseButtons& buttons, uint32_t frameMs) {
    if (!buttons.left) {
        pressReady = true;
        return;
    }
    int32_t mouseX = -1, mouseY = -1;
    pointerPosition(mouseX, mouseY);
    handlePress(mouseX, mouseY, frameMs);
}

void MenuState::handlePress(int32_t x, int32_t y, uint32_t) {
    if (!pressReady || x == -1 || y == -1) return;
    pressReady = false;
    const MenuAction action = menuActionNamed(screenBatch->hitTest(x, y));
    if (action != MenuAction::None && settings->soundOn()) playSound(SoundId::Fall);
    runAction(action);
}

void MenuState::runAction(MenuAction action) {
    switch (screen) {
        case MenuScreen::MainScreen: handleMain(action); break;
        case MenuScreen::TerrainScreen: handleTerrain(action); break;
        case MenuScreen::WorldsScreen: handleWorlds(action); break;
        case MenuScreen::SettingsScreen: handleSettings(action); break;
        case MenuScreen::MemoryScreen: handleMemory(action); break;
        case MenuScreen::TexturePackScreen: handleTexturePack(action); break;
        case MenuScreen::ControlsScreen: handleControls(action); break;
    }
}

void MenuState::quickStart() {
    // Like every way into play, this takes the pointer back for mouse look.
    platform->enterNewWorld(static_cast<int32_t>(platform->calendarSeconds()), TERRAIN_NOISE, serverFlag, true);
}

bool MenuState::tickLoadingSteps() {
    if (newWorldStep == 1) {
        screenBatch->clear();
        drawLoadingText("Generating new world");
        platform->drawScreen(*screenBatch);
        newWorldStep = 2;
        return true;
    }
    if (loadStep == 1) {
        screenBatch->clear();
        drawLoadingText("Loading world");
        platform->drawScreen(*screenBatch);
        loadStep = 2;
        return true;
    }
    if (connectStep == 1) {
        screenBatch->clear();
        screenBatch->addText(0, 0, std::string("Connect client to ") + ip, 1.0f, true);
        platform->drawScreen(*screenBatch);
        connectStep = 2;
        return true;
    }
    return false;
}

void MenuState::tick(uint32_t) {
    // The world is entered in the frame after its loading text was shown.
    if (newWorldStep == 2) {
        platform->enterNewWorld(static_cast<int32_t>(platform->calendarSeconds()), terrainSource, serverFlag, true);
        return;
    }
    if (loadStep == 2) {
        worldFileName = kw::worldFileName(selectedSlot);
        platform->enterSavedWorld(worldFileName, serverFlag);
        return;
    }
    if (connectStep == 2) {
        platform->enterServer(ip);
        return;
    }
    if (tickLoadingSteps()) return;

    platform->drawScreen(*screenBatch);
    if (screen == MenuScreen::MainScreen) {
        sloganPhase += 0.07853982f;
        const float s = 0.75f + 0.125f * std::sin(sloganPhase);
        platform->drawOverlay(*overlayBatch, 10.0f, static_cast<float>(scrH - 70), 15.0f, s);
    } else if (screen == MenuScreen::WorldsScreen) {
        platform->drawOverlay(*overlayBatch, 0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void MenuState::beginScreen(const std::string& title, int32_t row, int32_t column) {
    screenBatch->clear();
    overlayBatch->clear();
    if (settings->texturePack == 1) {
        row = SPACE_BACKGROUND_ROW;
        column = SPACE_BACKGROUND_COLUMN;
    }
    const float uLeft = column / 16.0f;
    const float vTop = row / 16.0f;
    for (int32_t x = 0; x < scrW; x += 32)
        for (int32_t y = 0; y < scrH; y += 32)
            screenBatch->addSprite(Sprite(x, y, 32, 32, uLeft, uLeft + 1 / 16.0f, vTop, vTop + 1 / 16.0f));
    const int32_t len = static_cast<int32_t>(title.size());
    screenBatch->addText(scrW / 2 - 6 * len, scrH - 20, title, 1.0f, false);
}

void MenuState::addButton(float x, float y, const std::string& label, MenuAction action, float width, float height) {
    // Cells row 10, columns 0..3 hold the button image.
    screenBatch->addNamedSprite(Sprite(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                                       static_cast<int32_t>(height), 0.0f, 0.25f, 0.625f, 0.6875f),
                                menuActionName(action));
    const int32_t inset = (scrH / 240) * 10;
    screenBatch->addText(static_cast<int32_t>(x + inset), static_cast<int32_t>(y + inset), label, 1.0f, false);
}

void MenuState::addColumnButtons(const MenuButton* buttons, int count) {
    for (int i = 0; i < count; ++i) {
        const ButtonBox b = columnButton(i, scrW, scrH);
        const char* label = buttons[i].label >= 0 ? labelText(buttons[i].label) : buttons[i].text;
        addButton(b.x, b.y, label, buttons[i].action, b.width, b.height);
    }
}

void MenuState::addBackButton(MenuAction action) {
    const ButtonBox b = backButton(scrW, scrH);
    addButton(b.x, b.y, labelText(LABEL_BACK), action, b.width, b.height);
}

void MenuState::drawLoadingText(const std::string& text) {
    // The address of a server this game would offer is never known: the text ends there.
    const std::string shown = serverFlag ? std::string("Connect client to ") : text;
    screenBatch->addText(0, 0, shown, 1.0f, true);
}

}  // namespace kw
