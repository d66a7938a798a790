// The question before a world goes: "Delete World3?" with Delete and Keep.
// Delete removes the selected world with its side files and returns to the
// worlds screen on the next world, or to the main screen when none is left;
// Keep (and Escape) returns with everything as it was.
#include <string>

#include "Framework/AppGlobals.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"
#include "World/WorldFiles.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

const MenuButton CONFIRM_BUTTONS[] = {
    {-1, "Delete", MenuAction::ConfirmDelete},
    {-1, "Keep", MenuAction::KeepWorld},
};

class ConfirmDeleteScreen : public MenuScreen {
public:
    MenuScreenId id() const override { return MenuScreenId::ConfirmDelete; }

    void build(MenuContext& menu) override {
        const std::string name = "World" + std::to_string(menu.getChoices().selectedSlot);
        menu.beginScreen(std::string(menuText("Delete")) + " " + name + "?", 3, 1);
        // Below the title, in the middle of the window: a press in the place
        // of the worlds screen's Delete does not answer the question.
        for (int32_t i = 0; i < 2; ++i)
            menu.addButton(columnButton(i + 1, scrW, scrH), menuText(CONFIRM_BUTTONS[i].text),
                           CONFIRM_BUTTONS[i].action);
    }

    MenuStep press(MenuAction action, MenuContext& menu) override {
        MenuChoices& choices = menu.getChoices();
        switch (action) {
            case MenuAction::ConfirmDelete:
                deleteWorld(worldFileName(choices.selectedSlot));
                if (countWorlds() == 0) return MenuStep::home();
                choices.selectedSlot = slotAfterDeletion(choices.selectedSlot);
                return MenuStep::back();
            case MenuAction::KeepWorld: return MenuStep::back();
            default: return MenuStep::stay();
        }
    }
};

}  // namespace

std::unique_ptr<MenuScreen> makeConfirmDeleteScreen() { return std::make_unique<ConfirmDeleteScreen>(); }

}  // namespace kw
