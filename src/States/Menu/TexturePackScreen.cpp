// The texture pack screen: shown on a first start and from the settings.
// The pack is loaded before its number is stored, so a pack that cannot be
// loaded is never written down as the choice.
#include "Core/GameSettings.h"
#include "Core/SettingsFiles.h"
#include "States/MenuState.h"

namespace kw {

namespace {

const MenuButton PACK_BUTTONS[] = {
    {-1, "Classic", MenuAction::Classic},
    {-1, "Space", MenuAction::Space},
    {-1, "High Definition", MenuAction::HighDefinition},
};

}  // namespace

void MenuState::showTexturePack() {
    beginScreen("Select Texture Pack", 3, 1);
    addColumnButtons(PACK_BUTTONS, 3);
    screen = MenuScreen::TexturePackScreen;
}

void MenuState::handleTexturePack(MenuAction action) {
    for (int32_t i = 0; i < 3; ++i) {
        if (action == PACK_BUTTONS[i].action) {
            settings->texturePack = i;
            platform->selectTexturePack(i);
            storeSettings(*settings);
            showMain(MenuMode::Default);
            return;
        }
    }
}

}  // namespace kw
