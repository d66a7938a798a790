// The worlds screen: step through the saved slots, load or delete the
// selected one. Building the screen probes the neighbours by stepping the
// selection there and back, so a selection on a missing slot moves to an
// existing one.
#include "Framework/AppGlobals.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuTexts.h"
#include "States/MenuState.h"
#include "World/WorldFiles.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

const MenuButton WORLDS_BUTTONS[] = {
    {LABEL_PREVIOUS, nullptr, MenuAction::PreviousWorld},
    {LABEL_PREVIOUS + 1, nullptr, MenuAction::NextWorld},
    {LABEL_PREVIOUS + 2, nullptr, MenuAction::LoadSelectedWorld},
    {LABEL_PREVIOUS + 3, nullptr, MenuAction::DeleteSelectedWorld},
    {LABEL_BACK, nullptr, MenuAction::BackToMain},
};

}  // namespace

void MenuState::previousWorld() { selectedSlot = previousExistingSlot(selectedSlot); }

void MenuState::nextWorld() { selectedSlot = nextExistingSlot(selectedSlot); }

void MenuState::showWorlds() {
    beginScreen(labelText(LABEL_LOAD_WORLD), 3, 1);
    const float e = menuUnit(scrH);
    const float x = (scrW - 150.0f * e) / 2.0f;
    for (int32_t i = 0; i < 5; ++i) {
        // 40 pixels lower than the other screens' column.
        const float y = scrH - 38.0f * e - 40.0f - 38.0f * e * i;
        float width = 150.0f * e;
        if (i == 0 || i == 1) {
            const int32_t before = selectedSlot;
            if (i == 0)
                previousWorld();
            else
                nextWorld();
            if (selectedSlot == before) continue;
            if (i == 0)
                nextWorld();
            else
                previousWorld();
        } else if (i == 2) {
            addButton(x + 110.0f * e, y, serverLabel(scrH), MenuAction::LoadSelectedWorldServer, 40.0f * e, 38.0f * e);
            width = 110.0f * e;
        }
        addButton(x, y, labelText(WORLDS_BUTTONS[i].label), WORLDS_BUTTONS[i].action, width, 38.0f * e);
    }
    showSlotLabel();
    screen = MenuScreen::WorldsScreen;
}

void MenuState::showSlotLabel() {
    overlayBatch->clear();
    overlayBatch->addText(static_cast<int32_t>(scrW / 2.0f - 80.0f), static_cast<int32_t>(scrH - 38.0f),
                          slotLabel(selectedSlot), 1.0f, false);
}

void MenuState::deleteSelectedWorld() {
    worldFileName = kw::worldFileName(selectedSlot);
    deleteWorld(worldFileName);
    if (countWorlds() == 0) {
        showMain(MenuMode::Default);
        return;
    }
    selectedSlot = slotAfterDeletion(selectedSlot);
    showWorlds();
}

void MenuState::handleWorlds(MenuAction action) {
    switch (action) {
        case MenuAction::PreviousWorld:
            previousWorld();
            showWorlds();
            break;
        case MenuAction::NextWorld:
            nextWorld();
            showWorlds();
            break;
        case MenuAction::LoadSelectedWorldServer:
            // The server choice is taken even when there is no world to load.
            serverFlag = true;
            [[fallthrough]];
        case MenuAction::LoadSelectedWorld:
            if (countWorlds() == 0) return;
            memoryPurpose = MemoryPurpose::LoadWorld;
            showMemory();
            break;
        case MenuAction::DeleteSelectedWorld:
            if (countWorlds() != 0) deleteSelectedWorld();
            break;
        case MenuAction::BackToMain: showMain(MenuMode::Default); break;
        default: break;
    }
}

}  // namespace kw
