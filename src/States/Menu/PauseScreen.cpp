// The pause screen over the play view: a title and, in this order, Resume,
// Leave world and Quit game. It lays no background: the world shows through.
// Its answers are the menu's steps: Back resumes, Home leaves the world for
// the main menu, Quit ends the game; the scene does the saving.
#include "Framework/AppGlobals.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"

namespace kw {

namespace {

const MenuButton PAUSE_BUTTONS[] = {
    {-1, "Resume", MenuAction::Resume},
    {-1, "Leave world", MenuAction::LeaveWorld},
    {-1, "Quit game", MenuAction::QuitGame},
};

class PauseScreen : public MenuScreen {
public:
    MenuScreenId id() const override { return MenuScreenId::Pause; }

    void build(MenuContext& menu) override {
        menu.beginOverlayScreen(menuText("Paused"));
        menu.addColumnButtons(PAUSE_BUTTONS, 3);
    }

    MenuStep press(MenuAction action, MenuContext&) override {
        switch (action) {
            case MenuAction::Resume: return MenuStep::back();
            case MenuAction::LeaveWorld: return MenuStep::home();
            case MenuAction::QuitGame: return MenuStep::quit();
            default: return MenuStep::stay();
        }
    }

    // No world starts from under the pause.
    MenuStep key(const KeyFlags&, MenuContext&) override { return MenuStep::stay(); }
};

}  // namespace

std::unique_ptr<MenuScreen> makePauseScreen() { return std::make_unique<PauseScreen>(); }

}  // namespace kw
