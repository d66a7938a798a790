// The memory screen, shown before every world is entered: how much the
// world's meshes may keep in memory. The choice is not stored.
#include "Core/GameSettings.h"
#include "States/MenuState.h"

namespace kw {

namespace {

const MenuButton MEMORY_BUTTONS[] = {
    {-1, "Conservative", MenuAction::Conservative},
    {-1, "Performance", MenuAction::Performance},
};

}  // namespace

void MenuState::showMemory() {
    beginScreen("Memory Settings", 2, 5);
    addColumnButtons(MEMORY_BUTTONS, 2);
    addBackButton(MenuAction::Back);
    screen = MenuScreen::MemoryScreen;
}

void MenuState::handleMemory(MenuAction action) {
    if (action == MenuAction::Conservative || action == MenuAction::Performance) {
        settings->memoryMode = action == MenuAction::Performance;
        switch (memoryPurpose) {
            case MemoryPurpose::Connect: connectStep = 1; break;
            case MemoryPurpose::NewWorld: newWorldStep = 1; break;
            case MemoryPurpose::LoadWorld: loadStep = 1; break;
        }
    } else if (action == MenuAction::Back) {
        showMain(MenuMode::Default);
    }
}

}  // namespace kw
