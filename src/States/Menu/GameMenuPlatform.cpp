#include "States/Menu/GameMenuPlatform.h"

#include <ctime>
#include <memory>

#include "Framework/Camera.h"
#include "Framework/GLState.h"
#include "Framework/Screen2D.h"
#include "Framework/SpriteBatch.h"
#include "Framework/StateManager.h"
#include "Framework/Texture.h"
#include "States/StateFactory.h"

namespace kw {

void GameMenuPlatform::beginMenu(const OrthoCamera& camera) {
    setClearColorBlack();
    loadMatrices(camera);
    setBlending(true);
    releaseInput();
}

void GameMenuPlatform::selectTexturePack(int32_t selection) { selectTexmap(selection); }

uint32_t GameMenuPlatform::calendarSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }

void GameMenuPlatform::drawScreen(SpriteCache& batch) {
    clearScreen();
    batch.draw();
}

void GameMenuPlatform::drawOverlay(SpriteCache& batch, float x, float y, float degrees, float scale) {
    drawTransformed(batch, x, y, degrees, scale);
}

void GameMenuPlatform::beginOverlay(const OrthoCamera& camera) {
    loadMatrices(camera);
    beginFlatOverlay();
}

void GameMenuPlatform::endOverlay() { endFlatOverlay(); }

void GameMenuPlatform::drawHighlight(const Sprite& button) {
    drawFrameRect(button.x, button.y, button.width, button.height, 3);
}

// setState deletes the menu and this platform with it: nothing is touched afterwards.
void GameMenuPlatform::enterNewWorld(int32_t seed, int32_t source, bool server, bool grab) {
    setBlending(false);
    if (grab) grabInput();
    StateManager* m = manager;
    m->setState(makeNewWorld(m, seed, source, server));
}

void GameMenuPlatform::enterServer(const std::string& address) {
    StateManager* m = manager;
    m->setState(makeConnecting(m, address));
}

void GameMenuPlatform::enterSavedWorld(const std::string& fileName, bool server) {
    setBlending(false);
    grabInput();
    StateManager* m = manager;
    m->setState(makeSavedWorld(m, fileName, server));
}

}  // namespace kw
