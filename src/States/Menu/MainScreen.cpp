// The main screen: New World (with its server button), Load World, Settings,
// Quit, Connect, the version, a few lines about the game and a slogan that
// sways on the left.
#include <algorithm>
#include <cmath>

#include "Core/Random.h"
#include "Framework/AppGlobals.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

const MenuButton MAIN_BUTTONS[] = {
    {LABEL_NEW_WORLD, nullptr, MenuAction::NewWorld},
    {LABEL_LOAD_WORLD, nullptr, MenuAction::LoadWorld},
    {LABEL_SETTINGS, nullptr, MenuAction::Settings},
    {LABEL_QUIT, nullptr, MenuAction::Quit},
};

// Bottom-left corner, top line first.
const char* const CREDIT_LINES[] = {
    "A world of blocks",
    "Dig build and explore",
    "Every picture drawn by code",
    "Built with SDL and OpenGL",
};

class MainScreen : public MenuScreen {
public:
    explicit MainScreen(MenuMode mode) : mode(mode) {}

    MenuScreenId id() const override { return MenuScreenId::Main; }

    void build(MenuContext& menu) override {
        // Serv hosts the world it leads to on the network. Backing out to this
        // screen drops that choice: a world chosen afterwards is played alone
        // unless Serv is chosen again.
        menu.getChoices().serverFlag = false;
        menu.beginScreen(labelText(LABEL_MAIN_MENU), 0, 1);
        FontSpriteCache& batch = menu.getScreenBatch();
        // Under the column's last button (Quit), closer together in a low window.
        const float quitBottom = columnButton(3, scrW, scrH).y;
        const float top = std::min(60.0f, std::floor(quitBottom) - 12.0f);
        const float step = std::min(20.0f, top / 3.0f);
        float y = top;
        for (const char* line : CREDIT_LINES) {
            menu.addFittedText(0.0f, static_cast<int32_t>(y), menuText(line), scrW - 4.0f);
            y -= step;
        }
        batch.addText(scrW - 40, 0, "V07", 1.0f, false);
        // Right-aligned under the title, above the buttons; smaller when the window is narrow.
        const std::string& notice = menu.getNotice();
        if (!notice.empty()) {
            const float room = scrW - 20.0f;
            const float width = 11.0f * textScaleToFit(notice.size(), room) * static_cast<float>(notice.size());
            menu.addFittedText(scrW - 10.0f - width, scrH - 32, notice, room);
        }

        const float e = menuUnit(scrW, scrH);
        const bool hasWorlds = countWorlds() != 0;
        for (int32_t i = 0; i < 4; ++i) {
            if (i == 1 && !hasWorlds && mode != MenuMode::FromPlay) continue;
            ButtonBox b = columnButton(i, scrW, scrH);
            if (i == 0) {
                menu.addButton(serverButton(b, e), serverLabel(scrH), MenuAction::NewWorldServer);
                b = narrowedButton(b, e);
            }
            menu.addButton(b, labelText(MAIN_BUTTONS[i].label), MAIN_BUTTONS[i].action);
        }
        // The mode holds for the menu's first showing; a return here counts the worlds.
        mode = MenuMode::Default;

        // The slogan of this second: the first draw of a stream seeded by the clock.
        GameRandom sloganRandom(menu.getPlatform().calendarSeconds());
        menu.getOverlayBatch().addText(0, 0, sloganText(sloganRandom.next() % MENU_SLOGAN_COUNT), 1.0f, false);

        menu.addButton({10.0f, 96.0f, 70.0f * e, 38.0f * e}, labelText(LABEL_CONNECT), MenuAction::Connect);
    }

    MenuStep press(MenuAction action, MenuContext& menu) override {
        switch (action) {
            case MenuAction::NewWorld: return MenuStep::push(makeTerrainScreen());
            case MenuAction::NewWorldServer:
                menu.getChoices().serverFlag = true;
                return MenuStep::push(makeTerrainScreen());
            case MenuAction::LoadWorld: return MenuStep::push(makeWorldsScreen());
            case MenuAction::Settings: return MenuStep::push(makeSettingsScreen());
            case MenuAction::Quit: return MenuStep::quit();
            case MenuAction::Connect: return MenuStep::push(makeJoinScreen());
            default: return MenuStep::stay();
        }
    }

    void drawOverlay(MenuContext& menu) override {
        sloganPhase += 0.07853982f;
        const float s = 0.75f + 0.125f * std::sin(sloganPhase);
        menu.getPlatform().drawOverlay(menu.getOverlayBatch(), 10.0f, static_cast<float>(scrH - 70), 15.0f, s);
    }

private:
    MenuMode mode;
    // Kept while other screens show over this one, so the sway goes on where it was.
    float sloganPhase = 0.0f;
};

}  // namespace

std::unique_ptr<MenuScreen> makeMainScreen(MenuMode mode) { return std::make_unique<MainScreen>(mode); }

}  // namespace kw
