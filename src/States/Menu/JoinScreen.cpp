// The Join screen, opened by Connect: the address, name and password fields
// at the top, Join under them with the last reason a join failed, and the
// servers to choose from below. The rules are JoinForm's; this file lays
// them out, takes the keys and the typing, and asks the platform for the
// servers of the local network each frame while it shows.
#include <algorithm>
#include <cstdlib>

#include "Core/JoinSettings.h"
#include "Framework/AppGlobals.h"
#include "States/Menu/JoinForm.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"

namespace kw {

namespace {

// At scale 1.0 this turns a character count into pixels, both for how much text a field has room
// for and for where the cursor mark stands. If it differed from the font's real advance, the mark
// would drift away from the text as the cursor moves right.
constexpr int32_t PEN = 11;  // the font's advance per character
constexpr int32_t FIELD_X = 110;
constexpr int32_t FIELD_HEIGHT = 20;
constexpr int32_t ROW_HEIGHT = 18;

struct FieldRow {
    JoinFocus focus;
    const char* label;
    MenuAction action;
};
// The order is top to bottom on the screen and the same as Tab's. build counts to 3 and hangs the
// Join button under fieldY(2), so a change in the number of fields has to reach both places.
const FieldRow FIELDS[] = {
    {JoinFocus::Address, "Address", MenuAction::JoinAddress},
    {JoinFocus::Name, "Name", MenuAction::JoinName},
    {JoinFocus::Password, "Password", MenuAction::JoinPassword},
};

// Rows go down from the window's top while y grows upwards: in a window 480 high the three fields
// stand at 416, 390 and 364. The step of 26 leaves 6 pixels between fields 20 high.
int32_t fieldY(int32_t i) { return scrH - 64 - 26 * i; }

// After a refusal the fields come back as they were tried, and the command line and the
// environment are not asked. The remembered settings are loaded either way, because the list of
// servers needs them too.
JoinStart startOf(const std::optional<JoinRefusal>& refusal) {
    JoinStart start;
    start.remembered = loadJoinSettings();
    start.defaultName = playerName;
    if (refusal) {
        start.ipWord = refusal->tried.address;
        start.nameWord = refusal->tried.name;
        start.password = refusal->tried.password;
        return start;
    }
    // The words are set only when really given. An ungiven player name stays the default, so the
    // last name used still comes before it.
    if (ipGiven) start.ipWord = ip;
    if (nameGiven) start.nameWord = playerName;
    // getenv gives null for an unset variable, and a std::string must not be made from null.
    if (const char* password = std::getenv("KWADERHOLM_PASSWORD")) start.password = password;
    return start;
}

class JoinScreen : public MenuScreen {
public:
    explicit JoinScreen(const std::optional<JoinRefusal>& refusal) : form(startOf(refusal)) {
        if (refusal) form.refused(refusal->reason);
    }
    // platform is still null if the screen goes before its first build. After a join that went
    // ahead the search was already stopped, so this can be the second stop.
    ~JoinScreen() override {
        if (platform) platform->stopFindingServers();
    }
    JoinScreen(const JoinScreen&) = delete;
    JoinScreen& operator=(const JoinScreen&) = delete;

    MenuScreenId id() const override { return MenuScreenId::Join; }
    bool ownsKeys() const override { return true; }
    // Escape makes this false by dropping the focus; a press on a field makes it true again.
    bool takesText() const override { return form.focus() != JoinFocus::None; }

    // Runs again after a change of focus, text or list, so it lays out everything from the form's
    // state and keeps nothing but the platform and the row texts.
    void build(MenuContext& menu) override {
        platform = &menu.getPlatform();
        menu.beginScreen(menuText("Join a Server"), 2, 5);
        FontSpriteCache& batch = menu.getScreenBatch();
        const int32_t width = scrW - FIELD_X - 10;
        for (int32_t i = 0; i < 3; ++i) {
            const FieldRow& row = FIELDS[i];
            const int32_t y = fieldY(i);
            batch.addText(10, y + 4, menuText(row.label), 1.0f, false);
            // A field is a button: a press gives it the focus.
            batch.addNamedSprite(Sprite(FIELD_X, y, width, FIELD_HEIGHT, 0.0f, 0.25f, 0.625f, 0.6875f),
                                 menuActionName(row.action));
            const TextField& field = form.field(row.focus);
            // One character's room is kept back for the cursor mark. In a window 640 wide the
            // field is 520 wide: 512 / 11 gives 46, less 1 is 45 characters.
            const auto room = static_cast<size_t>((width - 8) / PEN - 1);
            // The text scrolls just far enough to keep the cursor in view: with room for 45 and
            // the cursor at 50, the text shows from character 5 and the mark stands right after
            // the last one shown.
            const size_t first = field.cursor() > room ? field.cursor() - room : 0;
            batch.addText(FIELD_X + 4, y + 4, field.shown().substr(first, room), 1.0f, false);
            if (form.focus() == row.focus)
                batch.addText(FIELD_X + 4 + static_cast<int32_t>(field.cursor() - first) * PEN, y + 1, "_", 1.0f,
                              false);
        }
        const float e = menuUnit(scrW, scrH);
        // The button's y is its lower edge, so its height comes off as well as the gap of 12 under
        // the password field. With e at 1 and the password field at 364, that gives 322.
        const int32_t joinY = fieldY(2) - 12 - static_cast<int32_t>(30.0f * e);
        menu.addButton({10.0f, static_cast<float>(joinY), 60.0f * e, 30.0f * e}, menuText("Join"), MenuAction::Join);
        if (!form.notice().empty())
            batch.addText(static_cast<int32_t>(20.0f + 60.0f * e), joinY + 8, form.notice(), 1.0f, false);
        menu.addBackButton(MenuAction::Back);
        layRows(batch, joinY - 24);
    }

    MenuStep press(MenuAction action, MenuContext& menu) override {
        for (const FieldRow& row : FIELDS) {
            if (row.action != action) continue;
            form.setFocus(row.focus);
            return MenuStep::rebuild();
        }
        if (action == MenuAction::Join) return join(menu);
        if (action == MenuAction::Back) return MenuStep::back();
        return MenuStep::stay();
    }

    MenuStep formKeys(const MenuKeyAnswer& keys, MenuContext& menu) override {
        if (keys.escape) {
            // Escape first leaves the field, then the screen.
            if (form.focus() == JoinFocus::None) return MenuStep::back();
            form.setFocus(JoinFocus::None);
            return MenuStep::rebuild();
        }
        if (keys.enter) return join(menu);
        // Neither key, or both at once, moves nothing.
        if (keys.up == keys.down) return MenuStep::stay();
        form.step(keys.down ? 1 : -1);
        return MenuStep::rebuild();
    }

    // The typing goes into the form before Enter is looked for, so characters that arrive together
    // with Enter are part of the join.
    MenuStep text(const std::string& typed, const std::vector<EditKey>& edits, MenuContext& menu) override {
        form.input(typed, edits);
        // Enter joins on its key press, so a tap shorter than a frame counts.
        for (EditKey e : edits)
            if (e == EditKey::Enter) return join(menu);
        return MenuStep::rebuild();
    }

    // The servers found now go into the form first, and the screen is rebuilt only when a line's
    // text differs from what was last laid out. build refreshes shownRows through layRows, so an
    // unchanged list costs no further rebuild. The highlight comes after that, since a rebuild
    // clears the batch its sprite is looked up in.
    void drawOverlay(MenuContext& menu) override {
        form.setLanServers(menu.getPlatform().findServers());
        std::vector<std::string> now;
        for (const JoinRow& row : form.rows()) now.push_back(row.text);
        if (now != shownRows) build(menu);
        const SpriteCache& batch = menu.getScreenBatch();
        for (const FieldRow& row : FIELDS)
            if (row.focus == form.focus())
                if (const Sprite* field = batch.findNamed(menuActionName(row.action)))
                    menu.getPlatform().drawHighlight(*field);
    }

private:
    // The list from top down to the window's foot, scrolled so that the chosen line shows.
    void layRows(FontSpriteCache& batch, int32_t top) {
        shownRows.clear();
        for (const JoinRow& row : form.rows()) shownRows.push_back(row.text);
        batch.addText(10, top, menuText(form.rows().empty() ? "No servers found yet" : "Servers"), 1.0f, false);
        // At least one line is laid even in a very low window. With top at 298, 294 / 18 gives 16
        // lines, the last at y 10.
        const int32_t fits = std::max(1, (top - 4) / ROW_HEIGHT);
        const int32_t chosen = form.chosenRow();
        // The chosen line becomes the last one showing once it lies beyond the page: with 16 lines
        // and row 20 chosen, rows 5 to 20 show. No choice is -1, which starts the list at 0.
        const int32_t first = chosen >= fits ? chosen - fits + 1 : 0;
        for (int32_t i = first; i < static_cast<int32_t>(form.rows().size()) && i < first + fits; ++i) {
            const int32_t y = top - ROW_HEIGHT * (i - first + 1);
            const JoinRow& row = form.rows()[static_cast<size_t>(i)];
            if (i == chosen) batch.addText(10, y, ">", 1.0f, false);
            batch.addText(26, y, row.lan ? row.text : row.text + "  recent", 1.0f, false);
        }
    }

    // A form that can't join has already set its notice and focus, so a rebuild is enough to show
    // them. Otherwise the settings are loaded afresh and changed by remember, so that whatever it
    // leaves alone is stored back as it was. The request has to be in the choices before the step
    // that enters with them.
    MenuStep join(MenuContext& menu) {
        const std::optional<JoinRequest> request = form.join();
        if (!request) return MenuStep::rebuild();
        JoinSettings remembered = loadJoinSettings();
        JoinForm::remember(remembered, *request);
        storeJoinSettings(remembered);
        menu.getChoices().join = *request;
        menu.getPlatform().stopFindingServers();
        return MenuStep::enter(MemoryPurpose::Connect);
    }

    JoinForm form;
    // Not owned; set by build and kept for the destructor, which gets no context.
    IMenuPlatform* platform = nullptr;
    // The row texts as last laid out, without the "recent" mark, for drawOverlay to compare with.
    std::vector<std::string> shownRows;
};

}  // namespace

std::unique_ptr<MenuScreen> makeJoinScreen(const std::optional<JoinRefusal>& refusal) {
    return std::make_unique<JoinScreen>(refusal);
}

}  // namespace kw
