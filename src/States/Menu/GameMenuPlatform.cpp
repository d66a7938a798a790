/*
 * Puts the menu on the window and hands the program over to the state that follows it. Drawing
 * relies on matrices loaded beforehand by beginMenu or beginOverlay, and an overlay's changes last
 * until endOverlay. Each enter method finishes its work on members before setState, because that
 * call destroys this object. The server search is held in finder, which exists only between a
 * successful findServers call and its reset.
 */
#include "States/Menu/GameMenuPlatform.h"

#include <cstdlib>
#include <ctime>
#include <memory>

#include "Framework/Camera.h"
#include "Framework/Clock.h"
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
    // The local copy keeps the pointer usable without reading a member while setState deletes this
    // object.
    StateManager* m = manager;
    m->setState(makeNewWorld(m, seed, source, server));
}

void GameMenuPlatform::enterServer(const JoinRequest& join) {
    // The search ends before the connecting state is built. Blending and the pointer grab stay as
    // the menu left them, unlike the other ways in.
    finder.reset();
    StateManager* m = manager;
    m->setState(makeConnecting(m, join));
}

std::vector<LanServer> GameMenuPlatform::findServers() {
    if (!finder) {
        // On an unusable value finder stays null, so the next call reads the environment variable
        // again and the caller simply gets an empty list.
        LanTarget target;
        // A value that is no address searches nowhere rather than everywhere.
        if (!lanTargetFrom(std::getenv("KWADERHOLM_LAN_ADDRESS"), target)) return {};
        finder = std::make_unique<LanFinder>(target);
    }
    // The search advances only here, so the caller has to keep calling while it wants fresh
    // answers.
    finder->poll(ticks());
    return finder->servers();
}

void GameMenuPlatform::enterSavedWorld(const std::string& fileName, bool server) {
    setBlending(false);
    grabInput();
    StateManager* m = manager;
    m->setState(makeSavedWorld(m, fileName, server));
}

void GameMenuPlatform::enterTimelapse(const std::string& fileName) {
    setBlending(false);
    grabInput();
    StateManager* m = manager;
    m->setState(makeTimelapse(m, fileName));
}

}  // namespace kw
