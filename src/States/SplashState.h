// The first screen: the credit line on black, two seconds after the first
// frame the title screen, and Enter, the left button or a press leads on to
// the main menu. The timer starts with the first tick, not at construction.
#pragma once

#include <cstdint>
#include <memory>

#include "Framework/Camera.h"
#include "Framework/SpriteBatch.h"
#include "Framework/State.h"

namespace kw {

class StateManager;

class SplashState : public State {
public:
    explicit SplashState(StateManager* manager);
    ~SplashState() override;
    void hook() override {}
    void handleKeys(const KeyFlags& keys, int32_t modifiers, uint32_t frameMs) override;
    void handleMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& buttons, uint32_t frameMs) override;
    void handlePress(int32_t x, int32_t y, uint32_t frameMs) override;
    void handleRelease() override {}
    void tick(uint32_t frameMs) override;

private:
    // Replaces the splash: the caller returns at once.
    void goToMenu();

    StateManager* manager;
    bool titleBuilt = false;
    uint32_t startTicks = 0;
    std::unique_ptr<FontSpriteCache> font;
    OrthoCamera orthoCamera;
};

}  // namespace kw
