// A plain state that only clears the screen each frame; the program starts
// in it until the title screen exists.
#pragma once

#include "Framework/State.h"

namespace kw {

class StateManager;

class ClearState : public State {
public:
    explicit ClearState(StateManager*) {}
    ~ClearState() override = default;
    void hook() override {}
    void handleKeys(const KeyFlags&, int32_t, uint32_t) override {}
    void handleMouse(int32_t, int32_t, int32_t, const MouseButtons&, uint32_t) override {}
    void handlePress(int32_t, int32_t, uint32_t) override {}
    void handleRelease() override {}
    void tick(uint32_t frameMs) override;
};

}  // namespace kw
