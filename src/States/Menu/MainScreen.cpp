// The main screen: New World (with its server button), Load World, Settings,
// Quit, Connect, the version, a few lines about the game and a slogan.
#include "Framework/AppGlobals.h"
#include "Framework/Random.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuTexts.h"
#include "States/MenuState.h"
#include "World/WorldFiles.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

const MenuButton MAIN_BUTTONS[] = {
    {LABEL_NEW_WORLD, nullptr, "newWorld"},
    {LABEL_LOAD_WORLD, nullptr, "loadWorld"},
    {LABEL_SETTINGS, nullptr, "settings"},
    {LABEL_QUIT, nullptr, "quit"},
};

// Bottom-left corner, top line first.
const char* const CREDIT_LINES[] = {
    "A world of blocks",
    "Dig build and explore",
    "Every picture drawn by code",
    "Built with SDL and OpenGL",
};

}  // namespace

void MenuState::showMain(int32_t mode) {
    beginScreen(labelText(LABEL_MAIN_MENU), 0, 1);
    int32_t y = 60;
    for (const char* line : CREDIT_LINES) {
        screenBatch->addText(0, y, line, 1.0f, false);
        y -= 20;
    }
    screenBatch->addText(scrW - 40, 0, "V07", 1.0f, false);

    const float e = menuUnit(scrH);
    const bool hasWorlds = countWorlds() != 0;
    for (int32_t i = 0; i < 4; ++i) {
        if (i == 1 && !hasWorlds && mode == 0) continue;
        ButtonBox b = columnButton(i, scrW, scrH);
        if (i == 0) {
            const ButtonBox serv = serverButton(b, e);
            addButton(serv.x, serv.y, serverLabel(scrH), "newWorldServer", serv.width, serv.height);
            b = narrowedButton(b, e);
        }
        addButton(b.x, b.y, labelText(MAIN_BUTTONS[i].label), MAIN_BUTTONS[i].action, b.width, b.height);
    }

    gameSrand(platform->calendarSeconds());
    overlayBatch->addText(0, 0, sloganText(gameRand() % MENU_SLOGAN_COUNT), 1.0f, false);

    addButton(10.0f, 96.0f, labelText(LABEL_CONNECT), "connect", 70.0f * e, 38.0f * e);
    screen = MenuScreen::MainScreen;
}

void MenuState::handleMain(const std::string& action) {
    if (action == "newWorld") {
        showTerrain();
    } else if (action == "newWorldServer") {
        serverFlag = true;
        showTerrain();
    } else if (action == "loadWorld") {
        showWorlds();
    } else if (action == "settings") {
        showSettings();
    } else if (action == "quit") {
        quitRequested = true;
    } else if (action == "connect") {
        memoryPurpose = MemoryPurpose::Connect;
        showMemory();
    }
}

}  // namespace kw
