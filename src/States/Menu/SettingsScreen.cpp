// The settings screen: view distance, the three feature toggles and the
// way to the texture packs. Back writes both settings files.
#include "Framework/AppGlobals.h"
#include "Framework/Settings.h"
#include "Framework/SettingsFiles.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuTexts.h"
#include "States/MenuState.h"

namespace kw {

namespace {

const MenuButton DISTANCE_BUTTONS[] = {
    {LABEL_TINY, nullptr, "veryLow"},  {LABEL_TINY + 1, nullptr, "low"},      {LABEL_TINY + 2, nullptr, "medium"},
    {LABEL_TINY + 3, nullptr, "high"}, {LABEL_TINY + 4, nullptr, "veryHigh"},
};

// The label names the action; " x" marks a feature that is on (toggle 0).
struct ToggleButton {
    const char* action;
    uint8_t* toggle;
};

const ToggleButton TOGGLE_BUTTONS[] = {{"night", &toggleNight}, {"animals", &toggleAnimals}, {"sound", &toggleSound}};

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
        if (i == viewDistance) {
            screenBatch->addSprite(Sprite(static_cast<int32_t>(b.x - 10), static_cast<int32_t>(b.y),
                                          static_cast<int32_t>(150.0f * e + 20), static_cast<int32_t>(38.0f * e), 0.0f,
                                          0.25f, 0.625f, 0.6875f));
            label += " (X)";
        }
        addButton(b.x, b.y, label, DISTANCE_BUTTONS[i].action, b.width, b.height);
    }
    addBackButton("back");

    int32_t k = 3;
    for (const ToggleButton& t : TOGGLE_BUTTONS) {
        const ButtonBox b = rightButton(k++, scrW, scrH);
        const std::string label = std::string(t.action) + (*t.toggle == 0 ? " x" : "");
        addButton(b.x, b.y, label, t.action, b.width, b.height);
    }
    const ButtonBox tex = rightButton(6, scrW, scrH);
    addButton(tex.x, tex.y, "Texture", "texmap", tex.width, tex.height);
    screen = MenuScreen::SettingsScreen;
}

void MenuState::handleSettings(const std::string& action) {
    for (int32_t i = 0; i < 5; ++i) {
        if (action == DISTANCE_BUTTONS[i].action) {
            viewDistance = i;
            showSettings();
            return;
        }
    }
    for (const ToggleButton& t : TOGGLE_BUTTONS) {
        if (action == t.action) {
            *t.toggle = *t.toggle == 0 ? 1 : 0;
            showSettings();
            return;
        }
    }
    if (action == "texmap") {
        showTexturePack();
    } else if (action == "back") {
        saveGeneralSettings();
        saveToggleSettings();
        showMain(0);
    } else {
        showSettings();
    }
}

}  // namespace kw
