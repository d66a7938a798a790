#include "States/SplashState.h"

#include "Framework/AppGlobals.h"
#include "Framework/Clock.h"
#include "Framework/Screen2D.h"
#include "Framework/Sound.h"
#include "Framework/StateManager.h"
#include "States/MenuState.h"
#include "States/SplashLayout.h"

namespace kw {

namespace {
constexpr uint32_t CREDIT_MS = 2000;
}

SplashState::SplashState(StateManager* manager) : manager(manager), font(std::make_unique<FontSpriteCache>(true)) {
    loadMatrices(orthoCamera);
    buildSplashCredit(*font);
    setClearColorBlack();
    setBlending(true);
    playSound(SoundId::Dig);
}

SplashState::~SplashState() { font.reset(); }

void SplashState::handleKeys(const KeyFlags& keys, int32_t, uint32_t) {
    if (keys.enter) goToMenu();
}

void SplashState::handleMouse(int32_t, int32_t, int32_t, const MouseButtons& buttons, uint32_t) {
    if (buttons.left) goToMenu();
}

void SplashState::handlePress(int32_t x, int32_t y, uint32_t) {
    if (x != -1 && y != -1) goToMenu();
}

void SplashState::tick(uint32_t) {
    if (startTicks == 0) startTicks = ticks();
    if (!titleBuilt && ticks() - startTicks > CREDIT_MS) {
        buildTitleScreen(*font, scrW, scrH, language);
        titleBuilt = true;
    }
    clearScreen();
    font->draw();
}

void SplashState::goToMenu() {
    setBlending(false);
    playSound(SoundId::Dig);
    StateManager* m = manager;
    m->setState(new MenuState(m, 0));
}

}  // namespace kw
