// Which key does what in play. Keys are SDL 1.2 key codes (SDLK_*, below
// KEY_CODE_LIMIT); each key does one action, an action may have several
// keys. Without a file the game's own keys hold. The file, keys.settings, is
// text a player can edit: one `action key-name` a line, with SDL's key names
// (`w`, `space`, `left shift`, `f2`). An action the file names has exactly
// the keys the file gives it, the others keep theirs; a key named twice goes
// to the later line; a line with an unknown action or key is skipped and
// said. `action none` names an action with no key. Key names come in
// through a lookup, so the rules need no window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kw {

enum class Action : uint8_t {
    Forward,
    Back,
    Left,
    Right,
    TurnLeft,
    TurnRight,
    Jump,
    Sneak,
    Fly,
    Chat,
    Players,
    Hud,
    Menu,
    Picker,
    ReleaseMouse,
    GrabMouse,
    Screenshot,
    Help,
    Fullscreen,
    Slot1,
    Slot2,
    Slot3,
    Slot4,
    Slot5,
    Slot6,
    Slot7,
    Slot8,
    Slot9,
};
constexpr size_t ACTION_COUNT = size_t(Action::Slot9) + 1;
// SDL 1.2's key codes lie below this.
constexpr int32_t KEY_CODE_LIMIT = 512;

inline constexpr const char* KEY_BINDINGS_FILE = "keys.settings";
// The key name of an action that has none (no key of SDL's is called so).
inline constexpr const char* NO_KEY = "none";

// The action's name in the file ("forward", "turn_left", "slot1").
const char* actionName(Action action);
std::optional<Action> actionNamed(const std::string& name);

class KeyBindings {
public:
    // The game's own keys.
    static KeyBindings defaults();

    std::optional<Action> actionOf(int32_t key) const;
    std::vector<int32_t> keysOf(Action action) const;
    // Gives the key to the action; the action it was taken from, if another had it.
    std::optional<Action> bind(int32_t key, Action action);
    void clear(Action action);
    bool operator==(const KeyBindings& other) const { return actions == other.actions; }
    bool operator!=(const KeyBindings& other) const { return actions != other.actions; }

private:
    // Per key code: the action's number plus one, 0 for none.
    std::array<uint8_t, KEY_CODE_LIMIT> actions{};
};

// Which actions the keys held this frame ask for.
struct HeldActions {
    std::array<uint8_t, ACTION_COUNT> held{};
    bool operator[](Action action) const { return held[size_t(action)] != 0; }
};

// keyState: one flag per key code, keyCount of them (SDL's key-state array).
HeldActions heldActions(const uint8_t* keyState, int32_t keyCount, const KeyBindings& bindings);

using KeyNamed = std::function<std::optional<int32_t>(const std::string&)>;
using KeyName = std::function<std::string(int32_t)>;

// The bindings a file's text gives; each skipped line is said in `skipped`.
KeyBindings parseKeyBindings(const std::string& text, const KeyNamed& keyNamed, std::vector<std::string>& skipped);
// Every action with each of its keys, one line each, in the actions' order.
std::string encodeKeyBindings(const KeyBindings& bindings, const KeyName& keyName);
// The action's keys for a screen: "w, up", or "none".
std::string keysText(const KeyBindings& bindings, Action action, const KeyName& keyName);

}  // namespace kw
