// The controls screen, opened from the settings: mouse sensitivity (in
// hundredths, 25 to 400), inverted vertical look and the field of view (40
// to 100 degrees), held in the settings' controls. Each press steps a
// value; Back writes controls.settings alone and returns to the settings.
#include <string>

#include "Core/ControlSettings.h"
#include "Core/GameSettings.h"
#include "Framework/AppGlobals.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"

namespace kw {

namespace {

class ControlsScreen : public MenuScreen {
public:
    MenuScreenId id() const override { return MenuScreenId::Controls; }

    void build(MenuContext& menu) override {
        const ControlSettings& controls = menu.getSettings().controls;
        menu.beginScreen(menuText("Controls"), 0, 2);
        // The game's font has letters and digits only: the sensitivity shows in hundredths.
        const std::string labels[] = {
            std::string(menuText("Sensitivity")) + " " + std::to_string(controls.sensitivity),
            std::string(menuText("Invert look")) + (controls.invertLook ? " x" : ""),
            std::string(menuText("Field of view")) + " " + std::to_string(controls.fieldOfView),
        };
        const MenuAction actions[] = {MenuAction::Sensitivity, MenuAction::InvertLook, MenuAction::FieldOfView};
        for (int32_t i = 0; i < 3; ++i) menu.addButton(columnButton(i, scrW, scrH), labels[i], actions[i]);
        menu.addBackButton(MenuAction::Back);
    }

    MenuStep press(MenuAction action, MenuContext& menu) override {
        ControlSettings& controls = menu.getSettings().controls;
        switch (action) {
            case MenuAction::Sensitivity: controls.sensitivity = nextSensitivity(controls.sensitivity); break;
            case MenuAction::InvertLook: controls.invertLook = !controls.invertLook; break;
            case MenuAction::FieldOfView: controls.fieldOfView = nextFieldOfView(controls.fieldOfView); break;
            case MenuAction::Back: saveControlSettings(controls); return MenuStep::back();
            default: break;
        }
        return MenuStep::rebuild();
    }
};

}  // namespace

std::unique_ptr<MenuScreen> makeControlsScreen() { return std::make_unique<ControlsScreen>(); }

}  // namespace kw
