// The memory screen, shown before every world is entered: how much the
// world's meshes may keep in memory. The choice is not stored.
#include "Framework/Settings.h"
#include "States/MenuState.h"

namespace kw {

namespace {

const MenuButton MEMORY_BUTTONS[] = {
    {-1, "Conservative", "conservative"},
    {-1, "Performance", "performance"},
};

}  // namespace

void MenuState::showMemory() {
    beginScreen("Memory Settings", 2, 5);
    addColumnButtons(MEMORY_BUTTONS, 2);
    addBackButton("back");
    screen = MenuScreen::MemoryScreen;
}

void MenuState::handleMemory(const std::string& action) {
    if (action == "conservative" || action == "performance") {
        memoryMode = action == "performance";
        switch (memoryPurpose) {
            case MemoryPurpose::Connect: connectStep = 1; break;
            case MemoryPurpose::NewWorld: newWorldStep = 1; break;
            case MemoryPurpose::LoadWorld: loadStep = 1; break;
        }
    } else if (action == "back") {
        showMain(0);
    }
}

}  // namespace kw
