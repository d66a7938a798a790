// The Keys screen, opened from the settings: every action of play with its
// keys, a page at a time (More turns the page). A press on a row waits for
// the next key, which becomes that action's only key; Escape cancels the
// wait. A key that another action had is taken from it, and the line at the
// bottom says so. Back writes keys.settings when anything changed. Space
// binds like any key here: it starts no world from this screen.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "Framework/AppGlobals.h"
#include "Framework/KeyFile.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"

namespace kw {

namespace {

constexpr int32_t KEY_ESCAPE = 27;
constexpr int32_t MAX_ROWS = 10;
// Pixels kept under the rows for the line about a moved key.
constexpr float NOTICE_ROOM = 14.0f;

int32_t rowsPerPage(int32_t scrW, int32_t scrH) {
    const float e = menuUnit(scrW, scrH);
    const int32_t fit = static_cast<int32_t>((scrH - 76.0f * e - NOTICE_ROOM) / (38.0f * e)) + 1;
    return std::max(1, std::min(MAX_ROWS, fit));
}

class KeysScreen : public MenuScreen {
public:
    MenuScreenId id() const override { return MenuScreenId::Keys; }

    void build(MenuContext& menu) override {
        const KeyBindings& bindings = menu.getKeyBindings();
        if (!opened) opened = bindings;
        menu.beginScreen(menuText("Keys"), 0, 2);
        const int32_t rows = rowsPerPage(scrW, scrH);
        if (first >= int32_t(ACTION_COUNT)) first = 0;
        for (int32_t i = 0; i < rows && first + i < int32_t(ACTION_COUNT); ++i) {
            const Action action = static_cast<Action>(first + i);
            const std::string keys =
                waiting == action ? std::string(menuText("press a key")) : keysText(bindings, action, sdlKeyName);
            menu.addButton(columnButton(i, scrW, scrH), actionLabel(action) + ": " + keys,
                           static_cast<MenuAction>(int32_t(MenuAction::KeyRow0) + i));
        }
        menu.addBackButton(MenuAction::Back);
        menu.addButton(rightButton(2, scrW, scrH), menuText("More"), MenuAction::MoreKeys);
        if (!notice.empty()) menu.addFittedText(4.0f, 2, notice, scrW - 8.0f);
    }

    MenuStep press(MenuAction action, MenuContext& menu) override {
        const int32_t row = int32_t(action) - int32_t(MenuAction::KeyRow0);
        if (row >= 0 && row < MAX_ROWS) {
            if (first + row < int32_t(ACTION_COUNT)) waiting = static_cast<Action>(first + row);
            notice.clear();
            return MenuStep::rebuild();
        }
        switch (action) {
            case MenuAction::MoreKeys:
                first += rowsPerPage(scrW, scrH);
                waiting.reset();
                notice.clear();
                return MenuStep::rebuild();
            case MenuAction::Back:
                if (menu.getKeyBindings() != opened && !storeKeyBindings(menu.getKeyBindings())) {
                    std::printf("Keys not saved: could not write %s (%s)\n", KEY_BINDINGS_FILE, std::strerror(errno));
                    std::fflush(stdout);
                }
                return MenuStep::back();
            default: return MenuStep::stay();
        }
    }

    bool ownsKeys() const override { return waiting.has_value(); }
    bool takesText() const override { return waiting.has_value(); }
    bool takesKeyPress() const override { return waiting.has_value(); }

    MenuStep keyPress(int32_t key, MenuContext& menu) override {
        if (!waiting) return MenuStep::stay();
        const Action action = *waiting;
        waiting.reset();
        notice.clear();
        if (key == KEY_ESCAPE) return MenuStep::rebuild();
        const std::string name = sdlKeyName(key);
        if (name.empty()) {
            notice = std::to_string(key) + " " + menuText("has no name, not bound");
            return MenuStep::rebuild();
        }
        KeyBindings& bindings = menu.getKeyBindings();
        bindings.clear(action);
        if (const std::optional<Action> from = bindings.bind(key, action))
            notice = name + " " + menuText("taken from") + " " + actionLabel(*from);
        return MenuStep::rebuild();
    }

    MenuStep key(const KeyFlags&, MenuContext&) override { return MenuStep::stay(); }

private:
    // The bindings as the screen found them: Back writes only a change.
    std::optional<KeyBindings> opened;
    int32_t first = 0;  // the action on the page's first row
    std::optional<Action> waiting;
    std::string notice;
};

}  // namespace

std::unique_ptr<MenuScreen> makeKeysScreen() { return std::make_unique<KeysScreen>(); }

}  // namespace kw
