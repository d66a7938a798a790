// The settings screen: view distance, the three feature toggles and the
// ways to the texture packs, the controls and the keys, and the language
// (English or Deutsch) and the GUI scale (Auto, 1x, 2x, 3x), each written
// to interface.settings at once. Back stores
// the three older settings files.
#include <string>

#include "Core/GameSettings.h"
#include "Core/SettingsFiles.h"
#include "Framework/AppGlobals.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"

namespace kw {

namespace {

// The row's index is the value of viewDistance, both where build marks the chosen row and where
// press stores it, so the rows must stay in this order. The labels count on from LABEL_TINY in the
// same order.
const MenuButton DISTANCE_BUTTONS[] = {
    {LABEL_TINY, nullptr, MenuAction::VeryLow},      {LABEL_TINY + 1, nullptr, MenuAction::Low},
    {LABEL_TINY + 2, nullptr, MenuAction::Medium},   {LABEL_TINY + 3, nullptr, MenuAction::High},
    {LABEL_TINY + 4, nullptr, MenuAction::VeryHigh},
};

// " x" after the label marks a feature that is on (toggle 0).
struct ToggleButton {
    const char* label;
    MenuAction action;
    // A pointer to member lets one loop in build read each flag and one in press flip it.
    uint8_t GameSettings::*toggle;
};

const ToggleButton TOGGLE_BUTTONS[] = {
    {"night", MenuAction::Night, &GameSettings::night},
    {"animals", MenuAction::Animals, &GameSettings::animals},
    {"sound", MenuAction::Sound, &GameSettings::sound},
};

// Keeps no state of its own: build shows the settings value, press changes it and asks for a
// rebuild so that marks and labels follow. Language and GUI scale exist twice, in settings.ui and
// in the globals that the text and layout functions read, and the two must change together.
class SettingsScreen : public MenuScreen {
public:
    MenuScreenId id() const override { return MenuScreenId::Settings; }

    void build(MenuContext& menu) override {
        const GameSettings& settings = menu.getSettings();
        FontSpriteCache& batch = menu.getScreenBatch();
        menu.beginScreen(labelText(LABEL_SETTINGS), 0, 2);
        const float e = menuUnit(scrW, scrH);
        // Starts at the column's left edge and sits above it: in a 320 x 240 window at unit 1 the
        // text is at y = 208 and the top button ends at 202.
        batch.addText(static_cast<int32_t>((scrW - 150.0f * e) / 2.0f), scrH - 32, labelText(LABEL_VIEW_DISTANCE), 1.0f,
                      false);

        // Low windows have room for four.
        const int32_t count = scrH < 320 ? 4 : 5;
        // With four rows shown, a viewDistance of 4 stays as it is and no row is marked.
        for (int32_t i = 0; i < count; ++i) {
            const ButtonBox b = columnButton(i, scrW, scrH);
            std::string label = labelText(DISTANCE_BUTTONS[i].label);
            if (i == settings.viewDistance) {
                // Added before its button and 10 pixels wider on either side: at unit 1 it is 170
                // pixels wide against the button's 150.
                batch.addSprite(Sprite(static_cast<int32_t>(b.x - 10), static_cast<int32_t>(b.y),
                                       static_cast<int32_t>(150.0f * e + 20), static_cast<int32_t>(38.0f * e), 0.0f,
                                       0.25f, 0.625f, 0.6875f));
                label += " (X)";
            }
            menu.addButton(b, label, DISTANCE_BUTTONS[i].action);
        }
        menu.addBackButton(MenuAction::Back);

        // Rows 3 to 5 hold the toggles, between Controls on row 2 and Texture on row 6; row 1 is
        // Back's. The order of the calls, not the row, is the order in which buttonActionsInOrder
        // lists the buttons, so Texture comes before Controls there.
        int32_t k = 3;
        for (const ToggleButton& t : TOGGLE_BUTTONS) {
            const std::string label = std::string(menuText(t.label)) + (settings.*t.toggle == 0 ? " x" : "");
            menu.addButton(rightButton(k++, scrW, scrH), label, t.action);
        }
        menu.addButton(rightButton(6, scrW, scrH), menuText("Texture"), MenuAction::TexturePacks);
        menu.addButton(rightButton(2, scrW, scrH), menuText("Controls"), MenuAction::Controls);
        menu.addButton(leftButton(1, scrW, scrH), menuText("Keys"), MenuAction::KeysScreen);
        // The language each is called in itself, so a player finds their own.
        menu.addButton(leftButton(2, scrW, scrH), settings.ui.language != 0 ? "Deutsch" : "English",
                       MenuAction::Language);
        const uint8_t chosen = settings.ui.guiScale;
        // to_string takes the uint8_t as an integer, so 2 becomes "2x" and not a character.
        const std::string scale = chosen == GUI_SCALE_AUTO ? menuText("Auto") : std::to_string(chosen) + "x";
        menu.addButton(leftButton(3, scrW, scrH), std::string(menuText("GUI")) + " " + scale, MenuAction::GuiScale);
    }

    MenuStep press(MenuAction action, MenuContext& menu) override {
        GameSettings& settings = menu.getSettings();
        // Runs over all five rows, whatever number of them build has shown.
        for (int32_t i = 0; i < 5; ++i) {
            if (action == DISTANCE_BUTTONS[i].action) {
                settings.viewDistance = i;
                return MenuStep::rebuild();
            }
        }
        for (const ToggleButton& t : TOGGLE_BUTTONS) {
            if (action == t.action) {
                uint8_t& toggle = settings.*t.toggle;
                // Zero means on, so pressing a feature that is on stores 1 and its " x" goes; any
                // other value returns to 0.
                toggle = toggle == 0 ? 1 : 0;
                return MenuStep::rebuild();
            }
        }
        switch (action) {
            case MenuAction::TexturePacks: return MenuStep::push(makeTexturePackScreen());
            case MenuAction::Controls: return MenuStep::push(makeControlsScreen());
            case MenuAction::KeysScreen: return MenuStep::push(makeKeysScreen());
            case MenuAction::Language:
                settings.ui.language = static_cast<uint8_t>((settings.ui.language + 1) % LANGUAGE_COUNT);
                // The text functions read this global, so it must be set before the rebuild or the
                // screen would come back in the old language.
                language = settings.ui.language;
                saveInterfaceSettings(settings.ui);
                return MenuStep::rebuild();
            case MenuAction::GuiScale:
                // Auto is one of the choices, hence the + 1: with a maximum of 3 the presses run
                // 0, 1, 2, 3 and back to 0.
                settings.ui.guiScale = static_cast<uint8_t>((settings.ui.guiScale + 1) % (MAX_GUI_SCALE + 1));
                // menuUnit reads this global, so the rebuild lays out this screen at the new
                // scale.
                guiScale = settings.ui.guiScale;
                saveInterfaceSettings(settings.ui);
                return MenuStep::rebuild();
            // View distance and toggles have changed only in memory until this call.
            case MenuAction::Back: storeSettings(settings); return MenuStep::back();
            default: return MenuStep::rebuild();
        }
    }
};

}  // namespace

std::unique_ptr<MenuScreen> makeSettingsScreen() { return std::make_unique<SettingsScreen>(); }

}  // namespace kw
