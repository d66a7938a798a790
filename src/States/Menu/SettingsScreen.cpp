// The settings screen: view distance, the three feature toggles and the
// ways to the texture packs and to the controls. Back stores the settings.
#include "Core/GameSettings.h"
#include "Core/SettingsFiles.h"
#include "Framework/AppGlobals.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuTexts.h"
#include "States/MenuState.h"

namespace kw {

namespace {

const MenuButton DISTANCE_BUTTONS[] = {
    {LABEL_TINY, nullptr, MenuAction::VeryLow},      {LABEL_TINY + 1, nullptr, MenuAction::Low},
    {LABEL_TINY + 2, nullptr, MenuAction::Medium},   {LABEL_TINY + 3, nullptr, MenuAction::High},
    {LABEL_TINY + 4, nullptr, MenuAction::VeryHigh},
};

// " x" after the label marks a feature that is on (toggle 0).
struct ToggleButton {
    const char* label;
    MenuAction action;
    uint8_t GameSettings::*toggle;
};

const ToggleButton TOGGLE_BUTTONS[] = {
    {"night", MenuAction::Night, &GameSettings::night},
    {"animals", MenuAction::Animals, &GameSettings::animals},
    {"sound", MenuAction::Sound, &GameSettings::sound},
};

}  // namespace

void MenuState::showSettings() {
    beginScreen(labelText(LABEL_SETTINGS), 0, 2);
    const float e = menuUnit(scrH);
    screenBatch->addText(static_cast<int32_t>((scrW - 150.0f * e) / 2.0f), scrH - 32, labelText(LABEL_VIEW_DISTANCE),
                         1.0f, false);

    // Low windows have room for four.
    const int32_t count = scrH < 320 ? 4 : 5;
    for (int32_t i = 0; i < count; ++i) {
        const ButtonBox b = columnButton(i, scrW, scrH);
        std::string label = labelText(DISTANCE_BUTTONS[i].label);
        if (i == settings->viewDistance) {
            screenBatch->addSprite(Sprite(static_cast<int32_t>(b.x - 10), static_cast<int32_t>(b.y),
                                          static_cast<int32_t>(150.0f * e + 20), static_cast<int32_t>(38.0f * e), 0.0f,
                                          0.25f, 0.625f, 0.6875f));
            label += " (X)";
        }
        addButton(b.x, b.y, label, DISTANCE_BUTTONS[i].action, b.width, b.height);
    }
    addBackButton(MenuAction::Back);

    int32_t k = 3;
    for (const ToggleButton& t : TOGGLE_BUTTONS) {
        const ButtonBox b = rightButton(k++, scrW, scrH);
        const std::string label = std::string(t.label) + (settings->*t.toggle == 0 ? " x" : "");
        addButton(b.x, b.y, label, t.action, b.width, b.height);
    }
    const ButtonBox tex = rightButton(6, scrW, scrH);
    addButton(tex.x, tex.y, "Texture", MenuAction::TexturePacks, tex.width, tex.height);
    const ButtonBox controlsButton = rightButton(2, scrW, scrH);
    addButton(controlsButton.x, controlsButton.y, "Controls", MenuAction::Controls, controlsButton.width,
              controlsButton.height);
    screen = MenuScreen::SettingsScreen;
}

void MenuState::handleSettings(MenuAction action) {
    for (int32_t i = 0; i < 5; ++i) {
        if (action == DISTANCE_BUTTONS[i].action) {
            settings->viewDistance = i;
            showSettings();
            return;
        }
    }
    for (const ToggleButton& t : TOGGLE_BUTTONS) {
        if (action == t.action) {
            uint8_t& toggle = settings->*t.toggle;
            toggle = toggle == 0 ? 1 : 0;
            showSettings();
            return;
        }
    }
    if (action == MenuAction::TexturePacks) {
        showTexturePack();
    } else if (action == MenuAction::Controls) {
        showControls();
    } else if (action == MenuAction::Back) {
        storeSettings(*settings);
        showMain(MenuMode::Default);
    } else {
        showSettings();
    }
}

}  // namespace kw
