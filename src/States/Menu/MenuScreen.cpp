/*
 * Builds the steps that carry something with them and gives the screens their default answers, so
 * that a screen overrides just the input it cares about.
 */
#include "States/Menu/MenuScreen.h"

#include <utility>

namespace kw {

MenuStep MenuStep::push(std::unique_ptr<MenuScreen> screen) {
    MenuStep step(Kind::Push);
    // The step takes ownership of the screen, so a MenuStep can be moved but not copied.
    step.next = std::move(screen);
    return step;
}

MenuStep MenuStep::replace(std::unique_ptr<MenuScreen> screen) {
    MenuStep step(Kind::Replace);
    step.next = std::move(screen);
    return step;
}

MenuStep MenuStep::enter(MemoryPurpose purpose) {
    MenuStep step(Kind::Enter);
    step.entry = purpose;
    return step;
}

MenuStep MenuScreen::key(const KeyFlags& keys, MenuContext&) {
    // A screen that must not start a world on Space, such as the pause, has to override this.
    return keys.space ? MenuStep::quickStart() : MenuStep::stay();
}

MenuStep MenuScreen::formKeys(const MenuKeyAnswer&, MenuContext&) { return MenuStep::stay(); }

MenuStep MenuScreen::text(const std::string&, const std::vector<EditKey>&, MenuContext&) { return MenuStep::stay(); }

MenuStep MenuScreen::keyPress(int32_t, MenuContext&) { return MenuStep::stay(); }

void MenuScreen::drawOverlay(MenuContext&) {}

}  // namespace kw
