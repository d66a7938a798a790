// The pause over play. Escape in play opens the pause screen (States/Menu's
// PauseScreen) over the view with Resume highlighted; Escape again, or
// Resume, closes it. Up, Down and Enter drive it as every menu, and a click
// presses a button. What it answers is the scene's to do: resume, leave the
// world for the main menu, or quit the game. While it shows, the world
// stands still when played alone and goes on when shared; either way the
// player's body stands still (pausedPlay). Plain logic behind an
// IMenuPlatform, so it runs without a window.
#pragma once

#include <cstdint>
#include <memory>

#include "Core/GameSettings.h"
#include "Framework/Camera.h"
#include "Framework/Input.h"
#include "States/Menu/IMenuPlatform.h"
#include "States/Menu/MenuContext.h"
#include "States/Menu/MenuKeys.h"
#include "States/Menu/MenuScreen.h"

namespace kw {

// What a frame of the pause asks of play.
enum class PauseOutcome { None, Opened, Resumed, LeaveWorld, QuitGame };

// What play does while the pause screen shows.
struct PausedPlay {
    bool worldRuns;  // the world's own time: day, animals, explosives
    bool bodyMoves;  // keys, mouse look, gravity
};
// shared: other players may be in the world (joined or hosted).
PausedPlay pausedPlay(bool shared);

class PauseMenu {
public:
    PauseMenu(const GameSettings& settings, std::unique_ptr<IMenuPlatform> platform);
    ~PauseMenu();

    bool isOpen() const { return screen != nullptr; }
    // One play frame's keys: Escape opens (once per press); while open, the
    // menu keys.
    PauseOutcome handleKeys(const KeyFlags& keys);
    // A press at window point (x, y), origin top left, while open.
    PauseOutcome press(int32_t x, int32_t y);
    // Over the view, while open.
    void draw();
    // Lays the open screen out again for the window's new size.
    void resized();

    int32_t getHighlight() const { return keys.getHighlight(); }
    const FontSpriteCache& getScreenBatch() const { return context.getScreenBatch(); }

private:
    void open();
    PauseOutcome answer(MenuStep step);

    GameSettings settings;
    std::unique_ptr<IMenuPlatform> platform;
    MenuContext context;
    std::unique_ptr<MenuScreen> screen;
    MenuKeys keys;
    // Escape was down in the last frame of play (it opens on the frame it goes down).
    bool escapeWasDown = true;
    OrthoCamera orthoCamera;
};

}  // namespace kw
