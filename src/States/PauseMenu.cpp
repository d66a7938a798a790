/*
 * Opens a single pause screen over play and turns its answers into outcomes for the caller. The
 * screen pointer is the open state: handleKeys has the screen created, answer drops it on Back,
 * Home or Quit, and while it is null presses and drawing do nothing.
 */
#include "States/PauseMenu.h"

#include <utility>

#include "States/Menu/MenuScreens.h"

namespace kw {

PausedPlay pausedPlay(bool shared) { return PausedPlay{shared, false}; }

// The context is given the member copy of the settings, so later changes to the caller's settings
// do not show here.
PauseMenu::PauseMenu(const GameSettings& settings_, std::unique_ptr<IMenuPlatform> platform_)
    : settings(settings_), platform(std::move(platform_)), context(settings, *platform) {}

PauseMenu::~PauseMenu() = default;

void PauseMenu::open() {
    screen = makePauseScreen();
    screen->build(context);
    // Resume first; the Escape that opened waits for its release.
    keys.reset(0);
}

PauseOutcome PauseMenu::handleKeys(const KeyFlags& held) {
    if (!screen) {
        // Opens on the frame Escape goes down: up, down, down over three frames opens once. As
        // escapeWasDown starts true, an Escape already held when play begins has to be released
        // first.
        const bool opens = held.escape && !escapeWasDown;
        escapeWasDown = held.escape != 0;
        if (!opens) return PauseOutcome::None;
        open();
        return PauseOutcome::Opened;
    }
    const MenuKeyAnswer a = keys.handle(held, buttonActionsInOrder(context.getScreenBatch()));
    escapeWasDown = held.escape != 0;
    if (a.escape) return answer(MenuStep::back());
    if (a.pressed != MenuAction::None) return answer(screen->press(a.pressed, context));
    return PauseOutcome::None;
}

PauseOutcome PauseMenu::press(int32_t x, int32_t y) {
    if (!screen || x == -1 || y == -1) return PauseOutcome::None;
    const MenuAction action = menuActionNamed(context.getScreenBatch().hitTest(x, y));
    if (action == MenuAction::None) return PauseOutcome::None;
    return answer(screen->press(action, context));
}

PauseOutcome PauseMenu::answer(MenuStep step) {
    switch (step.kind) {
        case MenuStep::Kind::Back: screen.reset(); return PauseOutcome::Resumed;
        case MenuStep::Kind::Home: screen.reset(); return PauseOutcome::LeaveWorld;
        case MenuStep::Kind::Quit: screen.reset(); return PauseOutcome::QuitGame;
        default: return PauseOutcome::None;
    }
}

void PauseMenu::resized() {
    orthoCamera = OrthoCamera();
    if (screen) screen->build(context);
}

void PauseMenu::draw() {
    if (!screen) return;
    platform->beginOverlay(orthoCamera);
    platform->drawOverlay(context.getScreenBatch(), 0.0f, 0.0f, 0.0f, 1.0f);
    drawHighlight(context.getScreenBatch(), keys.getHighlight(), *platform);
    platform->endOverlay();
}

}  // namespace kw
