// Everything the splash screen does to the window and the program beyond its
// own sprite batch: the 2D set-up with the opening sound, the clock, drawing
// and opening the main menu. The game implements it (GameSplashPlatform, in
// SplashState.cpp); tests plug in a recorder so the splash runs without a
// window and on a clock of their own.
#pragma once

#include <cstdint>

namespace kw {

class OrthoCamera;
class SpriteCache;

class ISplashPlatform {
public:
    virtual ~ISplashPlatform() = default;
    // The camera's matrices loaded, clear colour black, blending on, the dig sound.
    virtual void beginSplash(const OrthoCamera& camera) = 0;
    // The camera's matrices loaded again, after the window took a new size.
    virtual void fitView(const OrthoCamera& camera) { (void)camera; }
    // Milliseconds since start-up: the credit is timed by it.
    virtual uint32_t ticks() = 0;
    // Clears the screen, then draws the batch.
    virtual void drawScreen(SpriteCache& batch) = 0;
    // Switches blending off, plays the dig sound and makes the main menu
    // current: the splash is gone when it returns, and the caller must
    // return at once.
    virtual void enterMenu() = 0;
};

}  // namespace kw
