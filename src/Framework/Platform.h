// The application frame on top of SDL 1.2: start-up of window, OpenGL and
// audio, the paced main loop that hands input to the current state, and the
// orderly shutdown. main holds exactly one SdlPlatform. The frame itself
// answers five actions in every state, with the keys the bindings give
// them (StateManager::getKeyBindings): help (F1) shows and hides the
// controls help over the view, screenshot (F2) saves one, fullscreen (F11)
// switches between the window and full screen at the desktop's size,
// release_mouse and grab_mouse (g, h) free and take the pointer. The window may be resized, down to
// 320 x 240; every new size goes to the current state at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Input.h"
#include "Framework/KeyBindings.h"
#include "Framework/TextField.h"
#include "Framework/WindowSize.h"

struct SDL_keysym;

namespace kw {

class HelpOverlay;

// How long the HUD says where a screenshot went.
constexpr uint32_t SCREENSHOT_NOTICE_MS = 3000;

constexpr uint32_t MIN_FRAME_MS = 12;
constexpr uint32_t MAX_FRAME_MS = 2000;

// "Kwaderholm V07 # BUILD: date(<build date>) time(<build time>)".
std::string windowCaption();

// Length of the previous frame, unsigned arithmetic, at most MAX_FRAME_MS.
uint32_t frameLength(uint32_t now, uint32_t last);
// How long to sleep so that a frame begun at `last` lasts MIN_FRAME_MS.
uint32_t frameSleep(uint32_t now, uint32_t last);
// A mouse-button event: buttons 4 and 5 set the wheel step, first one wins.
void applyWheelButton(int32_t& wheel, int button);

// The three per-frame calls on the current state, each looking it up anew:
// a state may replace itself in any of them.
void deliverKeys(const KeyFlags& keys, int32_t modifiers, uint32_t frameMs);
void deliverActions(const HeldActions& held, uint32_t frameMs);
void deliverMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& buttons, uint32_t frameMs);
void deliverText(const std::string& typed, const std::vector<EditKey>& edits);
void deliverTick(uint32_t frameMs);

class SdlPlatform {
public:
    SdlPlatform();   // platform start-up; failures are fatal
    ~SdlPlatform();  // shutdown
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // The main loop, starting with texture pack `texturePack`.
    void run(int32_t texturePack);
    void processInput(uint32_t frameMs);
    void renderFrame(uint32_t frameMs);
    void toggleFullscreen();
    // The window at the allowed size nearest to `asked`, for a resize of its border.
    void resizeWindow(WindowSize asked);

private:
    // The new video mode, then the viewport and the state; false (nothing
    // changed) when SDL refuses it.
    bool setMode(WindowSize size, uint32_t flags);
    WindowSize fullscreenSize() const;
    // A key press: the frame's own keys, then its text to the state.
    void keyPress(const SDL_keysym& key);
    // Help, screenshot and full screen, once per press.
    void functionKey(int key);

    KeyFlags keys;
    MouseButtons buttons;
    std::unique_ptr<HelpOverlay> help;
    bool helpShown = false;
    int32_t screenshotsWanted = 0;  // one per F2 press, even two in one frame
    // Frames whose mouse travel is dropped: the switch moves the window
    // under the pointer, and that is no look.
    int32_t mouseSettleFrames = 0;
    WindowSize desktop;   // the screen's size before the game's window opened
    WindowSize windowed;  // the window's size, kept while full screen
};

}  // namespace kw
