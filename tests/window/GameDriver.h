// Plays the real game the way a person would: starts kwaderholm in a
// scratch game directory on the test's X server, sends keys, mouse motion
// and clicks with xdotool, and grabs the game window's pixels with xwd.
//
// Nothing here waits a fixed time for the game: every step that has to
// wait polls for what a player would see (a screen, a settled view, a
// file) and gives up after a bound, so a slow run (a sanitizer build on a
// machine busy with a compile) takes longer but reads the same. Fixed
// sleeps are left only inside human input: holding a key or a button for a
// few frames, moving the mouse in steps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "window/WindowEnv.h"

namespace kwtest {

// The bounds of the waits. A sanitizer build runs three to five times
// slower, on two cores that a compile may share.
constexpr int SCREEN_WAIT_MS = 20000;  // a menu screen, a key's or a click's effect
constexpr int WORLD_WAIT_MS = 120000;  // generating or loading a world and drawing it
constexpr int SETTLE_WAIT_MS = 60000;  // a view coming to rest
constexpr int EXIT_WAIT_MS = 30000;    // the game ending

// A rectangle of window pixels, origin top left, end exclusive.
struct Region {
    int x0, y0, x1, y1;
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top down
    // False when the window could not be read.
    bool valid() const { return width > 0 && height > 0; }
    Region whole() const { return {0, 0, width, height}; }
    // A square of 2 * half pixels around the window's centre (the crosshair).
    Region centre(int half) const { return {width / 2 - half, height / 2 - half, width / 2 + half, height / 2 + half}; }
    Rgba at(int x, int y) const;  // origin top left
    bool save(const std::string& path) const;
    // Mean absolute difference per channel over a rectangle, 0..255; only
    // the part both shots cover counts, and none of it gives 0.
    double difference(const Screenshot& other, int x0, int y0, int x1, int y1) const;
    double difference(const Screenshot& other, const Region& r) const {
        return difference(other, r.x0, r.y0, r.x1, r.y1);
    }
};

using ScreenTest = std::function<bool(const Screenshot&)>;

// Saves a screenshot under the artefacts directory.
void keepScreenshot(const Screenshot& s, const std::string& name);

// A file's bytes, none when it cannot be read.
std::vector<unsigned char> fileBytes(const std::string& path);
// White (text) pixels in a rectangle, origin top left, end exclusive.
int whitePixels(const Screenshot& s, int x0, int y0, int x1, int y1);

// The title screen: its tiles cover the top of the window (the credit line
// before it stands on black) and the large name crosses the middle.
bool titleShown(const Screenshot& s);
// The HUD's first stats line ("FPS n") beside the item icon: shown in play
// and on no menu or loading screen.
bool hudStatsShown(const Screenshot& s);
// A shot that differs from `before` over a region by more than `threshold`.
ScreenTest changedFrom(const Screenshot& before, const Region& r, double threshold);

// The settings files a player's earlier game left in the game directory.
// With them the game skips the first start's texture pack screen. The
// defaults are the game's own view distance and input scheme, the classic
// pack, and a world that stands still unless a test asks otherwise: no
// day and night (the light would change under a long run), no animals (a
// beast under the crosshair takes the click meant for a block).
struct GameSettings {
    int32_t texturePack = 0;
    int32_t viewDistance = 4;
    int32_t inputMethod = 5;
    bool night = false;
    bool animals = false;
    bool sound = true;
};

class GameDriver {
public:
    // A fresh game directory holding a copy of data/.
    GameDriver();
    ~GameDriver();  // ends the game if it still runs, removes the directory
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    const std::string& dir() const { return gameDir; }
    // The game window's X id, for xdotool words that name a window.
    const std::string& windowId() const { return window; }
    // Writes the three settings files; call before start.
    bool writeSettings(const GameSettings& settings = GameSettings());
    // Starts the game with its command-line words and waits until its
    // window shows the first frame. False when the game ended first (a fatal
    // start-up error) or no frame came within the bound; the game may be
    // started again afterwards. A start that the X server turned away (SDL
    // could not connect) is tried again.
    bool start(const std::string& args = "");
    // Where the window of every later start opens on the X screen (its top
    // left corner), for two games side by side. Without it a game opens
    // where SDL puts it, whatever this process's environment says: a place
    // meant for one game never moves another (a window pushed off the
    // screen's edge reads back narrower than it is).
    void placeWindowAt(int x, int y);
    // The frame start saw first (the credit line, unless the machine was
    // too busy to catch it in its two seconds).
    const Screenshot& firstFrame() const { return first; }
    // From the credit line past the title screen: waits for the title,
    // holds Return until it has gone. The next screen is up on return.
    bool passTitle();

    // xdotool words, e.g. "keydown w", "mousemove_relative -- 0 100".
    bool send(const std::string& words);
    // Puts the pointer at (x, y) of the game window, origin top left.
    bool pointAt(int x, int y);
    void sleepMs(int ms);

    // Holds a key until the window passes `ok`. The game reads key and
    // button levels once a frame, so a press and release between two frames
    // would go unseen; held, the press shows in the frame that reads it.
    // Presses that act on an edge (the menu's buttons, the HUD's p) need a
    // frame with the key up before: one the game still has not seen after a
    // few seconds is let go and pressed again, so `ok` must be the press's
    // first effect. `seen` receives the shot that passed.
    bool holdKeyUntil(const std::string& key, const ScreenTest& ok, int timeoutMs = SCREEN_WAIT_MS,
                      Screenshot* seen = nullptr);
    // The same with a mouse button (1 left, 3 right), where the pointer is;
    // in play the crosshair aims.
    bool holdButtonUntil(int button, const ScreenTest& ok, int timeoutMs = SCREEN_WAIT_MS, Screenshot* seen = nullptr);
    // Points at (x, y) and holds the left button until `ok`.
    bool clickUntil(int x, int y, const ScreenTest& ok, int timeoutMs = SCREEN_WAIT_MS, Screenshot* seen = nullptr);
    // Presses a key, or clicks a point, until the game has ended; its exit
    // status, or -1.
    int holdKeyUntilExit(const std::string& key, int timeoutMs = EXIT_WAIT_MS);
    int clickUntilExit(int x, int y, int timeoutMs = EXIT_WAIT_MS);

    Screenshot screenshot();
    // The whole X screen (a full-screen game shows there, not in its own window).
    Screenshot screenImage();
    // Polls the window about every 100 ms until a shot passes `ok`.
    bool waitForScreen(const ScreenTest& ok, int timeoutMs, Screenshot* seen = nullptr);
    // Waits until two shots some 300 ms apart differ by at most
    // `maxDifference` (whole window; the FPS counter alone stays well
    // below 0.5) and returns the later one; an invalid shot when the view
    // never settled.
    Screenshot waitForSteadyScreen(int timeoutMs = SETTLE_WAIT_MS, double maxDifference = 0.5);
    // Waits until a file exists, path relative to the game directory.
    bool waitForFile(const std::string& name, int timeoutMs = SCREEN_WAIT_MS);
    // Waits until a file holds exactly these bytes.
    bool waitForFileBytes(const std::string& name, const std::vector<unsigned char>& bytes,
                          int timeoutMs = SCREEN_WAIT_MS);

    bool running();
    // Waits up to timeoutMs for the game to end; its exit status, or -1.
    int waitForExit(int timeoutMs = EXIT_WAIT_MS);
    // Sends SIGTERM (a quit event inside SDL) and waits.
    int stop();
    // Sends SIGKILL, as the kernel or a crash ends a game: none of its own
    // code runs. True once it has ended.
    bool killNow();
    std::string output();
    // What the game wrote on standard error (sanitizer reports land here).
    std::string errors();
    // Lines of sanitizer reports in the standard error; empty when clean.
    std::string sanitizerReports();

private:
    // One start: the process and its first frame.
    bool launch(const std::string& args);
    std::string findWindow();
    // Reads the window, asking the X server up to `tries` times.
    Screenshot grab(int tries);
    // A check that reads the window and keeps the shot that passed.
    std::function<bool()> shows(const ScreenTest& ok, Screenshot* seen);
    bool holdUntil(const std::string& down, const std::string& up, const std::function<bool()>& done, int timeoutMs);

    std::string gameDir;
    int pid = -1;
    std::string window;
    std::string windowPlace;  // SDL's "x,y", empty for its own place
    Screenshot first;
    int exitStatus = -1;
};

}  // namespace kwtest
