// A game state: the splash screen, the menus or play in a world. There is
// always exactly one; the frame drives it with input and ticks. A state
// replaces itself through StateManager::setState and must return at once
// afterwards, touching nothing it owned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Framework/Input.h"
#include "Framework/KeyBindings.h"
#include "Framework/TextField.h"

namespace kw {

class State {
public:
    virtual ~State() = default;
    virtual void hook() = 0;
    virtual void handleKeys(const KeyFlags& keys, int32_t modifiers, uint32_t frameMs) = 0;
    // The actions whose keys are held (KeyBindings), right after handleKeys;
    // only play acts on them.
    virtual void handleActions(const HeldActions& held, uint32_t frameMs) {
        (void)held;
        (void)frameMs;
    }
    // One key press as it comes, before anything else sees it; true when the
    // state took it (a key being bound), and then nothing else acts on it.
    virtual bool handleKeyPress(int32_t key) {
        (void)key;
        return false;
    }
    virtual void handleMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& buttons, uint32_t frameMs) = 0;
    // (-1, -1) means no position and is ignored.
    virtual void handlePress(int32_t x, int32_t y, uint32_t frameMs) = 0;
    virtual void handleRelease() = 0;
    // Typed text (printable ASCII) and editing keys, in the order they were
    // pressed: the frame calls this once for each key press that carries
    // either, before handleKeys. A state that types nothing ignores them.
    virtual void handleText(const std::string& typed, const std::vector<EditKey>& edits) {
        (void)typed;
        (void)edits;
    }
    // True while a text field has focus: the frame's own letter keys (g and h,
    // the pointer's grab) stand down, so that they go into the field.
    virtual bool takesText() const { return false; }
    // Updates and draws the whole frame; the buffer swap follows.
    virtual void tick(uint32_t frameMs) = 0;
    // A line for the player (a screenshot was saved) for durationMs; a
    // state without a place for it ignores it.
    virtual void showNotice(const std::string& text, uint32_t durationMs) {
        (void)text;
        (void)durationMs;
    }
    // The window took a new size (scrW and scrH hold it, the viewport
    // already follows): whatever was laid out for the old size is laid out
    // again before the next frame.
    virtual void resized() {}
};

}  // namespace kw
