#include "Framework/Platform.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Core/Fatal.h"
#include "Framework/AppGlobals.h"
#include "Framework/Clock.h"
#include "Framework/HelpOverlay.h"
#include "Framework/Screenshot.h"
#include "Framework/Sound.h"
#include "Framework/StateManager.h"
#include "Framework/TextInput.h"
#include "Framework/Texture.h"

namespace kw {

std::string windowCaption() {
    return std::string("Kwaderholm V07 # BUILD: date(") + __DATE__ + ") time(" + __TIME__ + ")";
}

namespace {
constexpr int32_t SWITCH_SETTLE_FRAMES = 3;
}  // namespace

uint32_t frameLength(uint32_t now, uint32_t last) {
    uint32_t d = now - last;
    return d < MAX_FRAME_MS ? d : MAX_FRAME_MS;
}

uint32_t frameSleep(uint32_t now, uint32_t last) {
    uint32_t d = now - last;
    return d < MIN_FRAME_MS ? MIN_FRAME_MS - d : 0;
}

void applyWheelButton(int32_t& wheel, int button) {
    if (wheel != 0) return;
    if (button == SDL_BUTTON_WHEELUP) wheel = 1;
    if (button == SDL_BUTTON_WHEELDOWN) wheel = -1;
}

void deliverKeys(const KeyFlags& k, int32_t modifiers, uint32_t frameMs) {
    StateManager::getInstance()->getState()->handleKeys(k, modifiers, frameMs);
}

void deliverMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& b, uint32_t frameMs) {
    StateManager::getInstance()->getState()->handleMouse(dx, dy, wheel, b, frameMs);
}

void deliverText(const std::string& typed, const std::vector<EditKey>& edits) {
    StateManager::getInstance()->getState()->handleText(typed, edits);
}

void deliverTick(uint32_t frameMs) { StateManager::getInstance()->getState()->tick(frameMs); }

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
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);
    Uint32 flags = SDL_OPENGL | (fullscreen ? SDL_FULLSCREEN : 0);
    if (!SDL_SetVideoMode(scrW, scrH, 32, flags)) fatalError("Unable to set video mode!");
    // Typed characters come with each key press, for the text fields.
    SDL_EnableUNICODE(1);
    SDL_ShowCursor(0);
    SDL_WM_GrabInput(SDL_GRAB_ON);
    if (glewInit() != GLEW_OK) fatalError("GLEW initialization failed!");
    if (!GLEW_VERSION_1_3) fatalError("No OpenGL 1.3 support. Abort.");
    useVertexArrays = !GLEW_VERSION_2_0;
    std::printf("Using %s for geometry.\n", useVertexArrays ? "vertex arrays" : "vertex buffer objects");
    std::fflush(stdout);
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
        last = ticks();
        processInput(frameMs);
        renderFrame(frameMs);
        const uint32_t sleep = frameSleep(ticks(), last);
        if (sleep > 0) SDL_Delay(sleep);
    }
    help.reset();
    texmap.reset();
    cellTexmap.reset();
}

void SdlPlatform::processInput(uint32_t frameMs) {
    int32_t wheel = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            quitRequested = true;
        else if (event.type == SDL_MOUSEBUTTONDOWN)
            applyWheelButton(wheel, event.button.button);
        else if (event.type == SDL_KEYDOWN)
            keyPress(event.key.keysym);
    }
    SDL_PumpEvents();
    const Uint8* keyState = SDL_GetKeyState(nullptr);
    // While the player types, g and h are letters.
    if (!StateManager::getInstance()->getState()->takesText()) {
        if (keyState[SDLK_g]) SDL_WM_GrabInput(SDL_GRAB_OFF);
        if (keyState[SDLK_h]) SDL_WM_GrabInput(SDL_GRAB_ON);
    }
    fillKeyFlags(keyState, keys);
    deliverKeys(keys, static_cast<int32_t>(SDL_GetModState()), frameMs);
    int dx = 0, dy = 0;
    const Uint8 mask = SDL_GetRelativeMouseState(&dx, &dy);
    if (mouseSettleFrames > 0) {
        --mouseSettleFrames;
        dx = dy = 0;
    }
    fillMouseButtons(mask, buttons);
    deliverMouse(dx, dy, wheel, buttons, frameMs);
}

void SdlPlatform::keyPress(const SDL_keysym& key) {
    functionKey(key.sym);
    std::string typed;
    std::vector<EditKey> edits;
    // One press at a time, so that typing and editing keep their order.
    if (textOfKeyPress(key.sym, key.mod, key.unicode, typed, edits)) deliverText(typed, edits);
}

void SdlPlatform::functionKey(int key) {
    if (key == SDLK_F1) {
        helpShown = !helpShown;
    } else if (key == SDLK_F2) {
        ++screenshotsWanted;
    } else if (key == SDLK_F11) {
        toggleFullscreen();
    }
}

void SdlPlatform::toggleFullscreen() {
    mouseSettleFrames = SWITCH_SETTLE_FRAMES;
    SDL_Surface* surface = SDL_GetVideoSurface();
    // On X11 both ways keep the window's GL context: the toggle moves the
    // window, and a new mode with the same depth and OpenGL flag only
    // resizes it.
    if (surface && SDL_WM_ToggleFullScreen(surface)) {
        fullscreen = !fullscreen;
        return;
    }
    const Uint32 flags = SDL_OPENGL | (fullscreen ? 0 : SDL_FULLSCREEN);
    if (SDL_SetVideoMode(scrW, scrH, 32, flags)) fullscreen = !fullscreen;
}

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
