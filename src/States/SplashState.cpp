/*
 * Turns ticks and input into the two looks of the opening screen and the one way out of it.
 * Construction fills a sprite batch with the credit, a later tick swaps its contents for the
 * title, and each tick draws whatever the batch holds. titleBuilt tells which of the two that is,
 * so a resize can rebuild the same one. The ways to go on meet in goToMenu, which ends this
 * object, so it has to be the last thing a handler does.
 */
#include "States/SplashState.h"

#include "Framework/AppGlobals.h"
#include "Framework/Clock.h"
#include "Framework/Screen2D.h"
#include "Framework/Sound.h"
#include "Framework/StateManager.h"
#include "States/SplashLayout.h"
#include "States/StateFactory.h"

namespace kw {

namespace {

// The splash's window and program side in the running game.
class GameSplashPlatform : public ISplashPlatform {
public:
    explicit GameSplashPlatform(StateManager* manager) : manager(manager) {}

    void beginSplash(const OrthoCamera& camera) override {
        loadMatrices(camera);
        setClearColorBlack();
        setBlending(true);
        playSound(SoundId::Dig);
    }
    void fitView(const OrthoCamera& camera) override { loadMatrices(camera); }

    uint32_t ticks() override { return kw::ticks(); }

    void drawScreen(SpriteCache& batch) override {
        clearScreen();
        batch.draw();
    }

    // setState deletes the splash and this platform with it: nothing is touched afterwards.
    void enterMenu() override {
        // Undoes the blending that beginSplash turned on.
        setBlending(false);
        playSound(SoundId::Dig);
        StateManager* m = manager;
        // The arguments are evaluated before setState runs, so the notice is taken and the menu
        // built while the splash still exists.
        m->setState(makeMenu(m, MenuMode::Default, m->takeStartNotice()));
    }

private:
    StateManager* manager;
};

}  // namespace

SplashState::SplashState(StateManager* manager) : SplashState(std::make_unique<GameSplashPlatform>(manager)) {}

SplashState::SplashState(std::unique_ptr<ISplashPlatform> platform_)
    : platform(std::move(platform_)), font(std::make_unique<FontSpriteCache>(true)) {
    // platform_ has been moved from by now, so the body must use the member.
    platform->beginSplash(orthoCamera);
    buildSplashCredit(*font);
}

SplashState::~SplashState() { font.reset(); }

void SplashState::handleKeys(const KeyFlags& keys, int32_t, uint32_t) {
    // Nothing is played yet: Escape ends the game here.
    if (keys.escape) {
        quitRequested = true;
        return;
    }
    if (keys.enter) goToMenu();
}

void SplashState::handleMouse(int32_t, int32_t, int32_t, const MouseButtons& buttons, uint32_t) {
    if (buttons.left) goToMenu();
}

void SplashState::handlePress(int32_t x, int32_t y, uint32_t) {
    // A press with -1 in either coordinate is ignored.
    if (x != -1 && y != -1) goToMenu();
}

void SplashState::tick(uint32_t) {
    const uint32_t now = platform->ticks();
    if (startTicks == 0) startTicks = now;
    // With a first tick at 500, 2500 is still too early and 2501 builds the title. The unsigned
    // difference stays right when the clock wraps.
    if (!titleBuilt && now - startTicks > SPLASH_CREDIT_MS) {
        buildTitleScreen(*font, scrW, scrH, language);
        titleBuilt = true;
    }
    platform->drawScreen(*font);
}

void SplashState::resized() {
    orthoCamera = OrthoCamera();
    platform->fitView(orthoCamera);
    // buildSplashCredit only adds its text, so without this the credit would stay in the batch
    // from before.
    font->clear();
    if (titleBuilt) {
        buildTitleScreen(*font, scrW, scrH, language);
    } else {
        buildSplashCredit(*font);
    }
}

void SplashState::goToMenu() { platform->enterMenu(); }

}  // namespace kw
