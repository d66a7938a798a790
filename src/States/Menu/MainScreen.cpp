// The main screen: New World (with its server button), Load World, Settings,
// Quit, Connect, the version, a few lines about the game and a slogan.
#include "Core/Random.h"
#include "Framework/AppGlobals.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuTexts.h"
#include "States/MenuState.h"
#include "World/WorldFiles.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

const MenuButton MAIN_BUTTONS[] = {
    {LABEL_NEW_WORLD, nullptr, MenuAction::NewWorld},
    {LABEL_LOAD_WORLD, nullptr, MenuAction::LoadWorld},
    {LABEL_SETTINGS, nullptr, MenuAction::Settings},
    {LABEL_QUIT, nullptr, MenuAction::Quit},
};

// Bottom-left corner, top line first.
const char* const CREDIT_LINES[] = {
    "A world of blocks",
    "Dig build and explore",
    "Every picture drawn by code",
    "Built with SDL and OpenGL",
};

}  // namespace

void MenuState::showMain(MenuMode mode) {
    // Serv hosts the world it leads to on the network. Backing out to this
    // screen drops that choice: a world chosen afterwards is played alone
    // unless Serv is chosen again.
    serverFlag = false;
    beginScreen(labelText(LABEL_MAIN_MENU), 0, 1);
    int32_t y = 60;
    for (const char* line : CREDIT_LINES) {
        screenBatch->addText(0, y, line, 1.0f, false);
        y -= 20;
    }
    screenBatch->addText(scrW - 40, 0, "V07", 1.0f, false);
    // Right-aligned under the title, clear of the slogan that sways on the left.
    if (!notice.empty()) {
        const int32_t width = 12 * static_cast<int32_t>(notice.size());
        screenBatch->addText(scrW - width - 10, scrH - 44, notice, 1.0f, false);
    }

    const float e = menuUnit(scrH);
    const bool hasWorlds = countWorlds() != 0;
    for (int32_t i = 0; i < 4; ++i) {
        if (i == 1 && !hasWorlds && mode != MenuMode::FromPlay) continue;
        ButtonBox b = columnButton(i, scrW, scrH);
        if (i == 0) {
            const ButtonBox serv = serverButton(b, e);
            addButton(serv.x, serv.y, serverLabel(scrH), MenuAction::NewWorldServer, serv.width, serv.height);
            b = narrowedButton(b, e);
        }
        addButton(b.x, b.y, labelText(MAIN_BUTTONS[i].label), MAIN_BUTTONS[i].action, b.width, b.height);
    }

    // The slogan of this second: the first draw of a stream seeded by the clock.
    GameRandom sloganRandom(platform->calendarSeconds());
    overlayBatch->addText(0, 0, sloganText(sloganRandom.next() % MENU_SLOGAN_COUNT), 1.0f, false);

    addButton(10.0f, 96.0f, labelText(LABEL_CONNECT), MenuAction::Connect, 70.0f * e, 38.0f * e);
    screen = MenuScreen::MainScreen;
}

void MenuState::handleMain(MenuAction action) {
    switch (action) {
        case MenuAction::NewWorld: showTerrain(); break;
        case MenuAction::NewWorldServer:
            serverFlag = true;
            showTerrain();
            break;
        case MenuAction::LoadWorld: showWorlds(); break;
        case MenuAction::Settings: showSettings(); break;
        case MenuAction::Quit: quitRequested = true; break;
        case MenuAction::Connect:
            memoryPurpose = MemoryPurpose::Connect;
            showMemory();
            break;
        default: break;
    }
}

}  // namespace kw
