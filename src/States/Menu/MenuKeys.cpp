/*
 * Turns the keys held each frame into single presses by comparing them with the frame before, and
 * lets those presses move a highlight through a list of actions. That list is read back from the
 * batch: sprite names are sorted by sprite index, and those that name no action are dropped. The
 * highlight is an index into the same list when Enter looks up its action and when the frame is
 * drawn, so both must see the batch in one order.
 */
#include "States/Menu/MenuKeys.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "Framework/SpriteBatch.h"
#include "States/Menu/IMenuPlatform.h"

namespace kw {

KeyFlags MenuKeys::allDown() {
    KeyFlags keys;
    for (int i = 0; i < KeyFlags::COUNT; ++i) keys[i] = 1;
    return keys;
}

void MenuKeys::reset(int32_t first) {
    highlight = first;
    last = allDown();
}

MenuKeyAnswer MenuKeys::handle(const KeyFlags& keys, const std::vector<MenuAction>& buttons) {
    // Down now and up in the frame before. After reset, which marks all keys as down, a key must
    // first be seen up.
    auto pressed = [&](uint8_t KeyFlags::*key) { return keys.*key != 0 && last.*key == 0; };
    MenuKeyAnswer answer;
    const int32_t count = static_cast<int32_t>(buttons.size());
    // The list may have shrunk since the last call: with 3 buttons a highlight of 4 becomes 2, and
    // with none it becomes -1.
    if (highlight >= count) highlight = count - 1;
    // With 5 buttons, Down goes from 4 to 0 and from -1 to 0; Up goes from 0 or -1 to 4.
    if (count > 0 && pressed(&KeyFlags::down)) highlight = highlight < 0 ? 0 : (highlight + 1) % count;
    if (count > 0 && pressed(&KeyFlags::up)) highlight = highlight <= 0 ? count - 1 : highlight - 1;
    if (pressed(&KeyFlags::enter) && highlight >= 0 && highlight < count) answer.pressed = buttons[highlight];
    answer.escape = pressed(&KeyFlags::escape);
    answer.up = pressed(&KeyFlags::up);
    answer.down = pressed(&KeyFlags::down);
    answer.enter = pressed(&KeyFlags::enter);
    // Must follow the comparisons above, or no key would ever count as pressed.
    for (int i = 0; i < KeyFlags::COUNT; ++i) last[i] = keys[i];
    return answer;
}

std::vector<std::string> buttonNamesInOrder(const SpriteCache& batch) {
    // Sprites lie in the order they were added; a name's place is its sprite's index.
    std::vector<std::pair<std::ptrdiff_t, std::string>> named;
    for (const std::string& name : batch.getNames())
        named.emplace_back(batch.findNamed(name) - batch.getSprites().data(), name);
    std::sort(named.begin(), named.end());
    std::vector<std::string> out;
    out.reserve(named.size());
    for (const auto& n : named) out.push_back(n.second);
    return out;
}

std::vector<MenuAction> buttonActionsInOrder(const SpriteCache& batch) {
    std::vector<MenuAction> out;
    for (const std::string& name : buttonNamesInOrder(batch)) {
        const MenuAction action = menuActionNamed(name);
        if (action != MenuAction::None) out.push_back(action);
    }
    return out;
}

void drawHighlight(const SpriteCache& batch, int32_t highlight, IMenuPlatform& platform) {
    const std::vector<MenuAction> actions = buttonActionsInOrder(batch);
    // Covers -1 as well as a highlight left over from a longer list.
    if (highlight < 0 || highlight >= static_cast<int32_t>(actions.size())) return;
    if (const Sprite* button = batch.findNamed(menuActionName(actions[highlight]))) platform.drawHighlight(*button);
}

}  // namespace kw
