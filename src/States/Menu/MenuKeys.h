// Driving a menu screen by keys alone: Up and Down move a highlight over the
// screen's buttons in the order they were laid out, Enter presses the
// highlighted one, Escape asks to go back. Each acts once per press: a key
// already down when the screen came (Return passing the title screen,
// Escape opening the pause) acts only after it was up. Plain logic; the
// menu draws the highlight and runs what comes out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Framework/Input.h"
#include "States/Menu/MenuAction.h"

namespace kw {

class IMenuPlatform;
class SpriteCache;

// What the keys of one frame asked for.
struct MenuKeyAnswer {
    bool escape = false;
    // Presses of Up, Down and Enter, for a screen that answers them itself.
    bool up = false, down = false, enter = false;
    MenuAction pressed = MenuAction::None;  // Enter on the highlighted button
};

class MenuKeys {
public:
    // A new screen: the highlight on button `highlight` (-1: none), and every
    // key held now waits for its release.
    void reset(int32_t highlight);
    // buttons: the screen's buttons in their order.
    MenuKeyAnswer handle(const KeyFlags& keys, const std::vector<MenuAction>& buttons);
    int32_t getHighlight() const { return highlight; }

private:
    KeyFlags last = allDown();
    int32_t highlight = -1;
    static KeyFlags allDown();
};

// The named buttons of a batch in the order they were added.
std::vector<std::string> buttonNamesInOrder(const SpriteCache& batch);
std::vector<MenuAction> buttonActionsInOrder(const SpriteCache& batch);
// The frame around button `highlight` of the batch (in that order); none for -1.
void drawHighlight(const SpriteCache& batch, int32_t highlight, IMenuPlatform& platform);

}  // namespace kw
