/*
 * Owns the SDL window, the audio device and the main loop. The constructor opens everything, run
 * repeats input, drawing and a short sleep until quit is requested, and the destructor closes it
 * all again. Input reaches the current state through the deliver functions, while key presses may
 * also trigger help, screenshots or a full-screen switch here. Every later change of window size
 * goes through setMode, which keeps the global scrW and scrH, the viewport, the help overlay and
 * the state in step.
 */
#include "Framework/Platform.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "Core/Fatal.h"
#include "Framework/AppGlobals.h"
#include "Framework/Clock.h"
#include "Framework/GLState.h"
#include "Framework/HelpOverlay.h"
#include "Framework/Screenshot.h"
#include "Framework/Sound.h"
#include "Framework/StateManager.h"
#include "Framework/TextInput.h"
#include "Framework/Texture.h"
#include "Framework/WindowSize.h"

namespace kw {

std::string windowCaption() {
    return std::string("Kwaderholm V07 # BUILD: date(") + __DATE__ + ") time(" + __TIME__ + ")";
}

namespace {
// Frames whose mouse movement is dropped after a mode switch, counted down in processInput.
constexpr int32_t SWITCH_SETTLE_FRAMES = 3;
constexpr Uint32 WINDOW_FLAGS = SDL_OPENGL | SDL_RESIZABLE;
constexpr Uint32 FULLSCREEN_FLAGS = SDL_OPENGL | SDL_FULLSCREEN;
}  // namespace

// Unsigned subtraction stays right when the clock wraps: last 4294967290 and now 5 give 11. The
// cap keeps a long stall from reaching the game as one huge step.
uint32_t frameLength(uint32_t now, uint32_t last) {
    uint32_t d = now - last;
    return d < MAX_FRAME_MS ? d : MAX_FRAME_MS;
}

// The rest of the minimum frame time, or 0 when the work already took that long; without the
// comparison the subtraction would wrap to a huge sleep.
uint32_t frameSleep(uint32_t now, uint32_t last) {
    uint32_t d = now - last;
    return d < MIN_FRAME_MS ? MIN_FRAME_MS - d : 0;
}

// The first wheel notch of a frame wins and further ones are ignored; processInput starts each
// frame at 0.
void applyWheelButton(int32_t& wheel, int button) {
    if (wheel != 0) return;
    if (button == SDL_BUTTON_WHEELUP) wheel = 1;
    if (button == SDL_BUTTON_WHEELDOWN) wheel = -1;
}

void deliverKeys(const KeyFlags& k, int32_t modifiers, uint32_t frameMs) {
    StateManager::getInstance()->getState()->handleKeys(k, modifiers, frameMs);
}

void deliverActions(const HeldActions& held, uint32_t frameMs) {
    StateManager::getInstance()->getState()->handleActions(held, frameMs);
}

void deliverMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& b, uint32_t frameMs) {
    StateManager::getInstance()->getState()->handleMouse(dx, dy, wheel, b, frameMs);
}

void deliverText(const std::string& typed, const std::vector<EditKey>& edits) {
    StateManager::getInstance()->getState()->handleText(typed, edits);
}

void deliverTick(uint32_t frameMs) { StateManager::getInstance()->getState()->tick(frameMs); }

// The order matters: the GL attributes apply only to a mode set after them, GLEW needs the context
// that mode creates, and the sounds load once the mixer is open.
SdlPlatform::SdlPlatform() {
    language = 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == -1) fatalError("Unable to initialize SDL!");
    std::atexit(SDL_Quit);
    const std::string caption = windowCaption();
    SDL_WM_SetCaption(caption.c_str(), nullptr);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, 32);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The buffer swap is asked not to wait for the display, which leaves the pacing to the sleep
    // in run.
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);
    // The desktop's size, asked before the first mode replaces it.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    desktop = {info ? info->current_w : 0, info ? info->current_h : 0};
    const WindowSize asked{scrW, scrH};
    // Worked out even for a full-screen start, so that toggleFullscreen has a window size to
    // return to.
    windowed = allowedWindowSize(asked);
    const std::string line = windowSizeLine(asked, windowed);
    if (!line.empty()) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    const WindowSize opened = fullscreen ? fullscreenSize() : windowed;
    SDL_Surface* surface =
        SDL_SetVideoMode(opened.width, opened.height, 32, fullscreen ? FULLSCREEN_FLAGS : WINDOW_FLAGS);
    if (!surface) fatalError("Unable to set video mode!");
    // SDL may grant another size than the one asked, so the globals take what the surface really
    // has.
    scrW = surface->w;
    scrH = surface->h;
    if (!fullscreen) windowed = {scrW, scrH};
    // Typed characters come with each key press, for the text fields.
    SDL_EnableUNICODE(1);
    SDL_ShowCursor(0);
    SDL_WM_GrabInput(SDL_GRAB_ON);
    if (glewInit() != GLEW_OK) fatalError("GLEW initialization failed!");
    if (!GLEW_VERSION_1_3) fatalError("No OpenGL 1.3 support. Abort.");
    // Decided after glewInit, which fills in the version flags, and before any geometry is stored,
    // since the storage kind holds for the whole run.
    useVertexArrays = !GLEW_VERSION_2_0;
    std::printf("Using %s for geometry.\n", useVertexArrays ? "vertex arrays" : "vertex buffer objects");
    std::fflush(stdout);
    // A buffer of 1024 sample frames at 44100 Hz is about 23 ms of sound.
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) == -1) fatalError("Unable to open audio!");
    loadSounds();
}

SdlPlatform::~SdlPlatform() {
    help.reset();
    freeSounds();
    SDL_Quit();
    Mix_CloseAudio();
}

void SdlPlatform::run(int32_t texturePack) {
    selectTexmap(texturePack);
    uint32_t last = ticks();
    while (!quitRequested) {
        const uint32_t frameMs = frameLength(ticks(), last);
        // Marks the start of this frame, so the next frameMs includes the sleep, while frameSleep
        // below counts only the time spent on input and drawing.
        last = ticks();
        processInput(frameMs);
        renderFrame(frameMs);
        const uint32_t sleep = frameSleep(ticks(), last);
        if (sleep > 0) SDL_Delay(sleep);
    }
    // Released here, while the window and its GL context still exist. The loop tests quitRequested
    // only at its top, so the last frame was finished first.
    help.reset();
    texmap.reset();
    cellTexmap.reset();
}

// Events come first, then one resize at most, then the held keys and the mouse, so the state gets
// its keys and movement after the window has its new size.
void SdlPlatform::processInput(uint32_t frameMs) {
    int32_t wheel = 0;
    // A drag of the window's border sends many sizes; only the last counts.
    WindowSize resizedTo;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            quitRequested = true;
        else if (event.type == SDL_MOUSEBUTTONDOWN)
            applyWheelButton(wheel, event.button.button);
        else if (event.type == SDL_KEYDOWN)
            keyPress(event.key.keysym);
        else if (event.type == SDL_VIDEORESIZE && !fullscreen)
            resizedTo = {event.resize.w, event.resize.h};
    }
    if (resizedTo.width > 0 && resizedTo.height > 0) resizeWindow(resizedTo);
    SDL_PumpEvents();
    int keyCount = 0;
    const Uint8* keyState = SDL_GetKeyState(&keyCount);
    const HeldActions held = heldActions(keyState, keyCount, StateManager::getInstance()->getKeyBindings());
    // While the player types, the pointer's keys are letters.
    if (!StateManager::getInstance()->getState()->takesText()) {
        if (held[Action::ReleaseMouse]) SDL_WM_GrabInput(SDL_GRAB_OFF);
        // Grabbing is tested last, so it wins when both keys are held.
        if (held[Action::GrabMouse]) SDL_WM_GrabInput(SDL_GRAB_ON);
    }
    fillKeyFlags(keyState, keys);
    deliverKeys(keys, static_cast<int32_t>(SDL_GetModState()), frameMs);
    deliverActions(held, frameMs);
    int dx = 0, dy = 0;
    // Reading also resets SDL's accumulated movement, so the call is made even while settling;
    // otherwise the jump would arrive later. With a count of 3, a switch made by this frame's
    // events drops the movement of this frame and the next two, but buttons and wheel still pass.
    const Uint8 mask = SDL_GetRelativeMouseState(&dx, &dy);
    if (mouseSettleFrames > 0) {
        --mouseSettleFrames;
        dx = dy = 0;
    }
    fillMouseButtons(mask, buttons);
    deliverMouse(dx, dy, wheel, buttons, frameMs);
}

// A press is offered to the state first, and a state that takes it ends the matter. Otherwise it
// may trigger a function action and is then also tried as text. While typing, codes from 128 up
// still act, so F1 (282) opens the help.
void SdlPlatform::keyPress(const SDL_keysym& key) {
    State* state = StateManager::getInstance()->getState();
    if (state->handleKeyPress(key.sym)) return;
    // A letter or digit bound to the frame's actions is typed into a field, not acted on.
    if (!state->takesText() || key.sym >= 128) functionKey(key.sym);
    std::string typed;
    std::vector<EditKey> edits;
    // One press at a time, so that typing and editing keep their order.
    if (textOfKeyPress(key.sym, key.mod, key.unicode, typed, edits)) deliverText(typed, edits);
}

// Handles the actions that must happen once per press; the others are read as held keys each
// frame. Screenshots are only counted here, because the picture does not exist until renderFrame
// has drawn it.
void SdlPlatform::functionKey(int key) {
    const std::optional<Action> action = StateManager::getInstance()->getKeyBindings().actionOf(key);
    if (action == Action::Help) {
        helpShown = !helpShown;
    } else if (action == Action::Screenshot) {
        ++screenshotsWanted;
    } else if (action == Action::Fullscreen) {
        toggleFullscreen();
    }
}

WindowSize SdlPlatform::fullscreenSize() const {
    // A driver that cannot tell the desktop's size gets the window's.
    return desktop.width > 0 && desktop.height > 0 ? desktop : windowed;
}

void SdlPlatform::toggleFullscreen() {
    mouseSettleFrames = SWITCH_SETTLE_FRAMES;
    const bool toFullscreen = !fullscreen;
    const WindowSize size = toFullscreen ? fullscreenSize() : windowed;
    // On failure the flag keeps its old value. It changes only after setMode returns, so a state's
    // resized() still sees the former one.
    if (!setMode(size, toFullscreen ? FULLSCREEN_FLAGS : WINDOW_FLAGS)) return;
    fullscreen = toFullscreen;
}

void SdlPlatform::resizeWindow(WindowSize asked) {
    const WindowSize allowed = allowedWindowSize(asked);
    // A size equal to the current one, also after being brought within the limits, needs no new
    // mode.
    if (allowed == WindowSize{scrW, scrH}) return;
    mouseSettleFrames = SWITCH_SETTLE_FRAMES;
    if (setMode(allowed, WINDOW_FLAGS)) windowed = {scrW, scrH};
}

// Fails without touching the globals, the viewport or the overlay, so callers can simply keep
// their old values.
bool SdlPlatform::setMode(WindowSize size, uint32_t flags) {
    SDL_Surface* surface = SDL_SetVideoMode(size.width, size.height, 32, flags);
    if (!surface) {
        std::printf("Unable to set video mode %d x %d: %s\n", size.width, size.height, SDL_GetError());
        std::fflush(stdout);
        return false;
    }
    scrW = surface->w;
    scrH = surface->h;
    // On X11 a new mode with the same depth and OpenGL flag keeps the
    // window's GL context, with every texture and mesh; a platform that
    // made a new one has lost the textures, and they are loaded again.
    if (texmap && glIsTexture(texmap->getId()) == GL_FALSE) {
        initGLState();
        selectTexmap(StateManager::getInstance()->getSettings().texturePack);
    }
    glViewport(0, 0, scrW, scrH);
    // The overlay was laid out for the old size; renderFrame builds a new one when help is next
    // drawn.
    help.reset();
    if (State* state = StateManager::getInstance()->getState()) state->resized();
    return true;
}

// The state's tick comes first, the help goes over it, and screenshots are taken before the swap,
// while the finished picture is still in the back buffer. A help table that is showing is
// therefore part of the screenshot.
void SdlPlatform::renderFrame(uint32_t frameMs) {
    deliverTick(frameMs);
    if (helpShown) {
        if (!help) help = std::make_unique<HelpOverlay>(scrW, scrH);
        help->draw();
    }
    for (; screenshotsWanted > 0; --screenshotsWanted) {
        const std::string name = saveScreenshot(scrW, scrH);
        const std::string line =
            name.empty() ? std::string("Screenshot not saved (") + std::strerror(errno) + ")" : "Saved " + name;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        StateManager::getInstance()->getState()->showNotice(line, SCREENSHOT_NOTICE_MS);
    }
    SDL_GL_SwapBuffers();
}

}  // namespace kw
