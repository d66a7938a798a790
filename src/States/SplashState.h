// The first screen: the credit line on black, two seconds after the first
// frame the title screen, and Enter, the left button or a press leads on to
// the main menu. The timer starts with the first tick, not at construction.
// Window work and the clock go through an ISplashPlatform, so the splash
// runs in tests.
#pragma once

#include <cstdint>
#include <memory>

#include "Framework/Camera.h"
#include "Framework/SpriteBatch.h"
#include "Framework/State.h"
#include "States/ISplashPlatform.h"

namespace kw {

class StateManager;

// How long the credit line stands alone: the title comes on the first tick
// more than this many milliseconds after the first one.
constexpr uint32_t SPLASH_CREDIT_MS = 2000;

class SplashState : public State {
public:
    // The running game's splash: GL, the sound, SDL's clock and the menu.
    explicit SplashState(StateManager* manager);
    explicit SplashState(std::unique_ptr<ISplashPlatform> platform);
    ~SplashState() override;
    void hook() override {}
    void handleKeys(const KeyFlags& keys, int32_t modifiers, uint32_t frameMs) override;
    void handleMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& buttons, uint32_t frameMs) override;
    void handlePress(int32_t x, int32_t y, uint32_t frameMs) override;
    void handleRelease() override {}
    void tick(uint32_t frameMs) override;
    void resized() override;

    bool isTitleBuilt() const { return titleBuilt; }
    const FontSpriteCache& getBatch() const { return *font; }

private:
    // Replaces the splash: the caller returns at once.
    void goToMenu();

    std::unique_ptr<ISplashPlatform> platform;
    bool titleBuilt = false;
    uint32_t startTicks = 0;
    std::unique_ptr<FontSpriteCache> font;
    OrthoCamera orthoCamera;
};

}  // namespace kw
