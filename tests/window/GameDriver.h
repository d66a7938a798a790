// Plays the real game the way a person would: starts kwaderholm in a
// scratch game directory on the test's X server, sends keys, mouse motion
// and clicks with xdotool, and grabs the game window's pixels with xwd.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "window/WindowEnv.h"

namespace kwtest {

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;     // rows top down
    Rgba at(int x, int y) const;  // origin top left
    bool save(const std::string& path) const;
    // Mean absolute difference per channel over a rectangle, 0..255.
    double difference(const Screenshot& other, int x0, int y0, int x1, int y1) const;
};

// Saves a screenshot under the artefacts directory.
void keepScreenshot(const Screenshot& s, const std::string& name);
// White (text) pixels in a rectangle, origin top left, end exclusive.
int whitePixels(const Screenshot& s, int x0, int y0, int x1, int y1);

class GameDriver {
public:
    // A fresh game directory holding a copy of data/.
    GameDriver();
    ~GameDriver();  // ends the game if it still runs, removes the directory
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    const std::string& dir() const { return gameDir; }
    // Starts the game with its command-line words and waits for its window.
    bool start(const std::string& args = "");
    // xdotool words, e.g. "keydown w", "mousemove_relative -- 0 100", "click 1".
    bool send(const std::string& words);
    // Holds a key for a few frames: the game reads key levels once a frame,
    // so a press and release between two frames would go unseen.
    bool tap(const std::string& key);
    // Puts the pointer at (x, y) of the game window, origin top left.
    bool pointAt(int x, int y);
    // Holds a button over a window point for a few frames, as a hand does
    // (1 left, 3 right).
    void click(int x, int y, int button = 1);
    // The same without moving the pointer (in play the crosshair aims).
    void pressButton(int button);
    void sleepMs(int ms);
    Screenshot screenshot();
    bool running();
    // Waits up to timeoutMs for the game to end; its exit status, or -1.
    int waitForExit(int timeoutMs);
    // Sends SIGTERM (a quit event inside SDL) and waits.
    int stop();
    std::string output();
    // What the game wrote on standard error (sanitizer reports land here).
    std::string errors();
    // Lines of sanitizer reports in the standard error; empty when clean.
    std::string sanitizerReports();

private:
    std::string gameDir;
    int pid = -1;
    std::string window;
    int exitStatus = -1;
};

}  // namespace kwtest
