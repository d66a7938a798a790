// The memory screen, shown before every world is entered: how much the
// world's meshes may keep in memory. The choice is not stored. It opens
// over the main screen or in place of the screen that chose the world, so
// Back always leads to the main screen.
#include "Core/GameSettings.h"
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"

namespace kw {

namespace {

const MenuButton MEMORY_BUTTONS[] = {
    {-1, "Conservative", MenuAction::Conservative},
    {-1, "Performance", MenuAction::Performance},
};

class MemoryScreen : public MenuScreen {
public:
    MenuScreenId id() const override { return MenuScreenId::Memory; }

    void build(MenuContext& menu) override {
        menu.beginScreen(menuText("Memory Settings"), 2, 5);
        menu.addColumnButtons(MEMORY_BUTTONS, 2);
        menu.addBackButton(MenuAction::Back);
    }

    MenuStep press(MenuAction action, MenuContext& menu) override {
        if (action == MenuAction::Conservative || action == MenuAction::Performance) {
            menu.getSettings().memoryMode = action == MenuAction::Performance;
            return MenuStep::enter(menu.getChoices().memoryPurpose);
        }
        return action == MenuAction::Back ? MenuStep::back() : MenuStep::stay();
    }
};

}  // namespace

std::unique_ptr<MenuScreen> makeMemoryScreen() { return std::make_unique<MemoryScreen>(); }

}  // namespace kw
