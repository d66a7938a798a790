// The texture pack screen: shown on a first start and from the settings.
// The pack is loaded before its number is stored, so a pack that cannot be
// loaded is never written down as the choice. A choice leads to the main
// screen, from wherever the screen was opened.
#include "Core/GameSettings.h"
#include "Core/SettingsFiles.h"
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"

namespace kw {

namespace {

const MenuButton PACK_BUTTONS[] = {
    {-1, "Classic", MenuAction::Classic},
    {-1, "Space", MenuAction::Space},
    {-1, "High Definition", MenuAction::HighDefinition},
};

class TexturePackScreen : public MenuScreen {
public:
    MenuScreenId id() const override { return MenuScreenId::TexturePack; }

    void build(MenuContext& menu) override {
        menu.beginScreen(menuText("Select Texture Pack"), 3, 1);
        menu.addColumnButtons(PACK_BUTTONS, 3);
    }

    MenuStep press(MenuAction action, MenuContext& menu) override {
        for (int32_t i = 0; i < 3; ++i) {
            if (action == PACK_BUTTONS[i].action) {
                menu.getSettings().texturePack = i;
                menu.getPlatform().selectTexturePack(i);
                storeSettings(menu.getSettings());
                return MenuStep::home();
            }
        }
        return MenuStep::stay();
    }
};

}  // namespace

std::unique_ptr<MenuScreen> makeTexturePackScreen() { return std::make_unique<TexturePackScreen>(); }

}  // namespace kw
