/*
 * Keeps the map from key codes to play actions and converts it to and from the settings text. The
 * ACTIONS table is the single source of action names and default keys; lookups, defaults and the
 * encoder all walk or index it. KeyBindings stores one action per key, so binding a key takes it
 * from its former action, and heldActions applies the map to a frame's key state. Parsing collects
 * the valid lines first and only then changes the defaults.
 */
#include "Framework/KeyBindings.h"

#include "Core/TextLines.h"

namespace kw {

namespace {

struct ActionRow {
    Action action;
    const char* name;
    int32_t keys[2];  // the game's own; 0 for none
};

// SDL 1.2's codes of the keys below: letters and digits are their ASCII.
constexpr int32_t KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_RETURN = 13, KEY_SPACE = 32, KEY_UP = 273, KEY_DOWN = 274,
                  KEY_RIGHT = 275, KEY_LEFT = 276, KEY_F1 = 282, KEY_F2 = 283, KEY_F11 = 292, KEY_RSHIFT = 303,
                  KEY_LSHIFT = 304;

// actionName indexes this table by the action's number, so a new action needs its row at the same
// place as in the enum.
constexpr ActionRow ACTIONS[ACTION_COUNT] = {
    {Action::Forward, "forward", {'w', KEY_UP}},
    {Action::Back, "back", {'s', KEY_DOWN}},
    {Action::Left, "left", {'a', 0}},
    {Action::Right, "right", {'d', 0}},
    {Action::TurnLeft, "turn_left", {KEY_LEFT, 0}},
    {Action::TurnRight, "turn_right", {KEY_RIGHT, 0}},
    {Action::Jump, "jump", {KEY_SPACE, 0}},
    {Action::Sneak, "sneak", {KEY_LSHIFT, KEY_RSHIFT}},
    {Action::Fly, "fly", {'f', 0}},
    {Action::Chat, "chat", {'t', 0}},
    {Action::Players, "players", {KEY_TAB, 0}},
    {Action::Hud, "hud", {'p', 0}},
    {Action::Menu, "menu", {'o', 0}},
    {Action::Picker, "picker", {KEY_RETURN, KEY_BACKSPACE}},
    {Action::ReleaseMouse, "release_mouse", {'g', 0}},
    {Action::GrabMouse, "grab_mouse", {'h', 0}},
    {Action::Screenshot, "screenshot", {KEY_F2, 0}},
    {Action::Help, "help", {KEY_F1, 0}},
    {Action::Fullscreen, "fullscreen", {KEY_F11, 0}},
    {Action::Slot1, "slot1", {'1', 0}},
    {Action::Slot2, "slot2", {'2', 0}},
    {Action::Slot3, "slot3", {'3', 0}},
    {Action::Slot4, "slot4", {'4', 0}},
    {Action::Slot5, "slot5", {'5', 0}},
    {Action::Slot6, "slot6", {'6', 0}},
    {Action::Slot7, "slot7", {'7', 0}},
    {Action::Slot8, "slot8", {'8', 0}},
    {Action::Slot9, "slot9", {'9', 0}},
};

// Runs at compile time. A forgotten row leaves a zeroed one at the end, whose action reads as
// Forward, so that fails the check too.
constexpr bool rowsInOrder() {
    for (size_t i = 0; i < ACTION_COUNT; ++i)
        if (size_t(ACTIONS[i].action) != i) return false;
    return true;
}
static_assert(rowsInOrder(), "one row per action, in the actions' order");

// Zero is kept out because it means "no key" in the table and the parser; the upper limit keeps
// the index inside the array.
bool validKey(int32_t key) { return key > 0 && key < KEY_CODE_LIMIT; }

}  // namespace

const char* actionName(Action action) { return ACTIONS[size_t(action)].name; }

std::optional<Action> actionNamed(const std::string& name) {
    for (const ActionRow& row : ACTIONS)
        if (name == row.name) return row.action;
    return std::nullopt;
}

KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    for (const ActionRow& row : ACTIONS)
        for (int32_t key : row.keys)
            if (key) b.bind(key, row.action);
    return b;
}

std::optional<Action> KeyBindings::actionOf(int32_t key) const {
    if (!validKey(key) || actions[size_t(key)] == 0) return std::nullopt;
    // Undoes the plus one of bind: Jump is action 6, so the space key, 32, holds 7 and 7 - 1 gives
    // Jump again.
    return static_cast<Action>(actions[size_t(key)] - 1);
}

// Keys come out in rising code order, not in the order they were bound: Forward gives w (119)
// before the up arrow (273).
std::vector<int32_t> KeyBindings::keysOf(Action action) const {
    std::vector<int32_t> keys;
    for (int32_t key = 1; key < KEY_CODE_LIMIT; ++key)
        if (actions[size_t(key)] == uint8_t(action) + 1) keys.push_back(key);
    return keys;
}

// An empty result has three meanings: the key was free, it already belonged to this action, or it
// is out of range and nothing changed.
std::optional<Action> KeyBindings::bind(int32_t key, Action action) {
    if (!validKey(key)) return std::nullopt;
    const std::optional<Action> before = actionOf(key);
    actions[size_t(key)] = static_cast<uint8_t>(uint8_t(action) + 1);
    if (before && *before != action) return before;
    return std::nullopt;
}

void KeyBindings::clear(Action action) {
    for (uint8_t& a : actions)
        if (a == uint8_t(action) + 1) a = 0;
}

HeldActions heldActions(const uint8_t* keyState, int32_t keyCount, const KeyBindings& bindings) {
    HeldActions held;
    // Stops at the shorter of SDL's array and the binding table. Two held keys of one action set
    // the same flag once.
    for (int32_t key = 1; key < keyCount && key < KEY_CODE_LIMIT; ++key)
        if (keyState[key])
            if (const std::optional<Action> action = bindings.actionOf(key)) held.held[size_t(*action)] = 1;
    return held;
}

KeyBindings parseKeyBindings(const std::string& text, const KeyNamed& keyNamed, std::vector<std::string>& skipped) {
    struct Line {
        Action action;
        int32_t key;  // 0: "none", the action named with no key
    };
    std::vector<Line> lines;
    forEachLine(text, [&](const std::string& line, int number) {
        if (line.empty() || line[0] == '#') return;
        const size_t space = line.find(' ');
        // Without a space find returns npos and the whole line becomes the name; the key name then
        // stays empty and the line is skipped as an unknown key.
        const std::string name = line.substr(0, space);
        const std::optional<Action> action = actionNamed(name);
        // Everything after the first space belongs to the key name, so "left shift" stays in one
        // piece.
        const std::string keyName = space == std::string::npos ? "" : line.substr(space + 1);
        // Empty means the name was not recognised, 0 means "none", and other values are key codes
        // still to be range-checked.
        std::optional<int32_t> key;
        if (keyName == NO_KEY) {
            key = 0;
        } else if (!keyName.empty()) {
            key = keyNamed(keyName);
        }
        if (!action || !key || (*key != 0 && !validKey(*key))) {
            skipped.push_back("line " + std::to_string(number) + ": " + (!action ? "unknown action" : "unknown key"));
            return;
        }
        lines.push_back({*action, *key});
    });
    KeyBindings b = KeyBindings::defaults();
    // All named actions are cleared before any key is bound; clearing inside the binding loop
    // would drop the first of two keys given to one action. For the single line "jump w", Jump
    // loses space and takes w from Forward, which keeps the up arrow.
    for (const Line& l : lines) b.clear(l.action);
    for (const Line& l : lines)
        if (l.key) b.bind(l.key, l.action);
    return b;
}

// Writing every action, even an unchanged one, makes the file independent of later changes to the
// defaults.
std::string encodeKeyBindings(const KeyBindings& bindings, const KeyName& keyName) {
    std::string out;
    for (const ActionRow& row : ACTIONS) {
        const std::vector<int32_t> keys = bindings.keysOf(row.action);
        // An action without a key says so, or it would get the game's own back.
        if (keys.empty()) out += std::string(row.name) + " " + NO_KEY + "\n";
        for (int32_t key : keys) out += std::string(row.name) + " " + keyName(key) + "\n";
    }
    return out;
}

std::string keysText(const KeyBindings& bindings, Action action, const KeyName& keyName) {
    std::string text;
    for (int32_t key : bindings.keysOf(action)) text += (text.empty() ? "" : ", ") + keyName(key);
    return text.empty() ? NO_KEY : text;
}

}  // namespace kw
