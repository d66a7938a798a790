// The controls screen, opened from the settings: mouse sensitivity (in
// hundredths, 25 to 400), inverted vertical look and the field of view (40
// to 100 degrees), held in the settings' controls. Each press steps a
// value; Back writes controls.settings alone and returns to the settings.
#include <string>

#include "Core/ControlSettings.h"
#include "Core/GameSettings.h"
#include "Framework/AppGlobals.h"
#include "States/Menu/MenuLayout.h"
#include "States/MenuState.h"

namespace kw {

void MenuState::showControls() {
    beginScreen("Controls", 0, 2);
    // The game's font has letters and digits only: the sensitivity shows in hundredths.
    const std::string labels[] = {
        "Sensitivity " + std::to_string(settings->controls.sensitivity),
        std::string("Invert look") + (settings->controls.invertLook ? " x" : ""),
        "Field of view " + std::to_string(settings->controls.fieldOfView),
    };
    const MenuAction actions[] = {MenuAction::Sensitivity, MenuAction::InvertLook, MenuAction::FieldOfView};
    for (int32_t i = 0; i < 3; ++i) {
        const ButtonBox b = columnButton(i, scrW, scrH);
        addButton(b.x, b.y, labels[i], actions[i], b.width, b.height);
    }
    addBackButton(MenuAction::Back);
    screen = MenuScreen::ControlsScreen;
}

void MenuState::handleControls(MenuAction action) {
    switch (action) {
        case MenuAction::Sensitivity:
            settings->controls.sensitivity = nextSensitivity(settings->controls.sensitivity);
            break;
        case MenuAction::InvertLook: settings->controls.invertLook = !settings->controls.invertLook; break;
        case MenuAction::FieldOfView:
            settings->controls.fieldOfView = nextFieldOfView(settings->controls.fieldOfView);
            break;
        case MenuAction::Back:
            saveControlSettings(settings->controls);
            showSettings();
            return;
        default: break;
    }
    showControls();
}

}  // namespace kw
