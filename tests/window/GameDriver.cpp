/*
 * Runs the game as a child process in a temporary directory of its own and plays it from outside.
 * Keys and clicks go in through xdotool; pictures come back as xwd dumps, decoded to packed RGB
 * and judged by a ScreenTest. The hold and wait methods poll such a test until it passes, time
 * runs out or the game ends. They share the process id and the window id, which a launch sets, so
 * start comes before input or screenshots. The exit status is collected in running(), on which the
 * waiting, stopping and clean-up rest.
 */
#include "window/GameDriver.h"

#include "Core/Files.h"

#include <SDL.h>
#include <signal.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kwtest {

namespace {

// XWD header fields are big-endian. The uint8_t cast comes first because a signed char 0xff would
// widen to 0xffffffff and spoil the higher bytes. The caller makes sure that at + 3 is inside the
// string.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// A 24/32-bit ZPixmap XWD dump (what xwd writes for a TrueColor window).
bool parseXwd(const std::string& bytes, Screenshot& out) {
    // The last header field read below ends at byte 80, so this check covers them all.
    if (bytes.size() < 100) return false;
    const uint32_t headerSize = be32(bytes, 0);
    const uint32_t width = be32(bytes, 16), height = be32(bytes, 20);
    const uint32_t byteOrder = be32(bytes, 28);
    const uint32_t bitsPerPixel = be32(bytes, 44);
    const uint32_t bytesPerLine = be32(bytes, 48);
    const uint32_t redMask = be32(bytes, 56);
    const uint32_t colours = be32(bytes, 76);
    // The pixel loop steps four bytes a pixel, hence 32 bits only. The size limit keeps the buffer
    // at 8192 * 8192 * 3 bytes, about 201 million, at most.
    if (bitsPerPixel != 32 || width == 0 || height == 0 || width > 8192 || height > 8192) return false;
    // Pixels follow the header and a colour map of 12 bytes an entry: a header of 104 bytes and
    // 256 colours put them at 104 + 3072 = 3176.
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    // A dump cut short is refused before `out` is touched, so a failed parse leaves the caller's
    // picture as it was.
    if (bytes.size() < start + size_t(bytesPerLine) * height) return false;
    out.width = int(width);
    out.height = int(height);
    out.rgb.assign(size_t(width) * height * 3, 0);
    // Tells which end of the pixel holds red. 0x00112233 becomes 11 22 33 with the red mask on
    // top, and 33 22 11 otherwise.
    const bool redHigh = redMask == 0xff0000;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Source rows are bytesPerLine apart, which may include padding; the rows written to
            // `out` have none.
            const size_t p = start + size_t(y) * bytesPerLine + size_t(x) * 4;
            uint32_t v;
            if (byteOrder == 0)
                v = uint32_t(uint8_t(bytes[p])) | (uint32_t(uint8_t(bytes[p + 1])) << 8) |
                    (uint32_t(uint8_t(bytes[p + 2])) << 16) | (uint32_t(uint8_t(bytes[p + 3])) << 24);
            else
                v = be32(bytes, p);
            uint8_t* o = &out.rgb[(size_t(y) * width + x) * 3];
            const uint8_t hi = uint8_t(v >> 16), mid = uint8_t(v >> 8), lo = uint8_t(v);
            o[0] = redHigh ? hi : lo;
            o[1] = mid;
            o[2] = redHigh ? lo : hi;
        }
    }
    return true;
}

}  // namespace

void keepScreenshot(const Screenshot& s, const std::string& name) { s.save(std::string(KW_ARTIFACT_DIR "/") + name); }

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts in a half-open rectangle clipped to the picture, so a rectangle reaching past a small
// window is allowed and an empty picture gives 0.
int whitePixels(const Screenshot& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, s.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, s.width); ++x) {
            const Rgba c = s.at(x, y);
            n += c[0] > 230 && c[1] > 230 && c[2] > 230 ? 1 : 0;
        }
    return n;
}

// Does no clipping: x and y must lie inside the picture. Alpha is fixed at 255, as only three
// channels are stored.
Rgba Screenshot::at(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return Rgba{p[0], p[1], p[2], 255};
}

bool Screenshot::save(const std::string& path) const {
    return width > 0 && stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

// Mean absolute difference per colour channel, from 0 to 255, over the part both pictures cover.
// If 10 of 100 pixels turn from black to white the result is 25.5. Without any overlap it is 0,
// which reads as "no change".
double Screenshot::difference(const Screenshot& other, int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min({x1, width, other.width});
    y1 = std::min({y1, height, other.height});
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c, ++n)
                sum += std::abs(int(rgb[(size_t(y) * width + x) * 3 + c]) -
                                int(other.rgb[(size_t(y) * other.width + x) * 3 + c]));
    return n ? sum / double(n) : 0;
}

// Two signs are needed together: a top sixth brighter than 30 on average, which rules out text on
// black, and a broad patch of white across the middle.
bool titleShown(const Screenshot& s) {
    if (!s.valid()) return false;
    long sum = 0, n = 0;
    for (int y = 0; y < s.height / 6; ++y)
        for (int x = 0; x < s.width; ++x, ++n) {
            const Rgba c = s.at(x, y);
            sum += c[0] + c[1] + c[2];
        }
    const bool tiled = n > 0 && sum / (3 * n) > 30;
    // The name at four times the text size: some 8000 white pixels at 800
    // wide, the credit line about 1100, a menu's labels a few hundred.
    const int mid = s.height / 2;
    return tiled && whitePixels(s, 0, mid - 30, s.width, mid + 30) > 2500;
}

// At 480 high the icon takes 32 * 1.5 * 1.5 = 72 pixels, so white is counted from x 82 to 142.
bool hudStatsShown(const Screenshot& s) {
    if (!s.valid()) return false;
    // Where the HUD puts its texts: right of the item icon, whose side
    // grows with the window's height (1.5 pixels a pixel at 320 high).
    const int left = 10 + int(32.0f * float(s.height) / 320.0f * 1.5f);
    // "FPS n" whitens some 170 or more pixels here; menus 50 at most.
    return whitePixels(s, left, 4, left + 60, 24) > 100;
}

// The returned test holds its own copy of `before`. Callers may therefore pass the same Screenshot
// as `seen` and have it overwritten when the test passes.
ScreenTest changedFrom(const Screenshot& before, const Region& r, double threshold) {
    return [before, r, threshold](const Screenshot& s) {
        return s.valid() && before.valid() && s.difference(before, r) > threshold;
    };
}

namespace {

using Clock = std::chrono::steady_clock;

// Deadlines use the steady clock, so setting the system time neither shortens nor stretches a
// wait.
Clock::time_point after(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// How long a key or button is held before the game is taken not to have
// seen it, and how often the window is read meanwhile.
constexpr int REPRESS_MS = 5000;
constexpr int HOLD_POLL_MS = 30;
constexpr int POLL_MS = 100;
// The limit for one launch; start() may launch up to START_TRIES times.
constexpr int START_WAIT_MS = 60000;
// On a loaded machine the X server now and then turns a new connection away
// (one that comes as another leaves): xdotool, xwd and the game's start-up
// then fail before they did anything, and are tried again.
constexpr int X_TRIES = 20;
constexpr int START_TRIES = 5;

// Flushes before judging, since a write error may only show once the buffered bytes go out.
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bool(out.flush());
}

// Low byte first whatever the host's order: 5 gives 5, 0, 0, 0. The unsigned cast keeps the shifts
// well defined for negative values.
void appendLe32(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// Each driver gets its own copy of the data, so a test can delete or write files without
// disturbing the source or another test. If no directory can be made, gameDir stays empty and the
// destructor removes nothing.
GameDriver::GameDriver() {
    char tmpl[] = "/tmp/kwplayXXXXXX";
    if (!mkdtemp(tmpl)) return;
    gameDir = tmpl;
    std::error_code ignored;
    std::filesystem::copy(KW_GAME_DIR "/data", gameDir + "/data", std::filesystem::copy_options::recursive, ignored);
}

// The game is killed and reaped before its working directory is removed, so that it cannot write
// there during the removal.
GameDriver::~GameDriver() {
    if (pid > 0 && running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!gameDir.empty()) std::filesystem::remove_all(gameDir, ignored);
}

bool GameDriver::writeSettings(const GameSettings& settings) {
    std::vector<uint8_t> texmap, general;
    appendLe32(texmap, settings.texturePack);
    appendLe32(general, settings.viewDistance);
    appendLe32(general, settings.inputMethod);
    // A non-zero byte switches its feature off.
    const std::vector<uint8_t> toggles = {uint8_t(settings.night ? 0 : 1), uint8_t(settings.animals ? 0 : 1),
                                          uint8_t(settings.sound ? 0 : 1)};
    return writeBytes(gameDir + "/texmapselection.settings", texmap) &&
           writeBytes(gameDir + "/general.settings", general) && writeBytes(gameDir + "/toggles.settings", toggles);
}

// Gives the last window id listed for the process, trimmed so that it fits into a command line, or
// an empty string while there is none.
std::string GameDriver::findWindow() {
    std::string out;
    runCommand("xdotool search --pid " + std::to_string(pid) + " 2>/dev/null | tail -1", out);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

bool GameDriver::start(const std::string& args) {
    for (int attempt = 1;; ++attempt) {
        if (launch(args)) return true;
        // The game's own connection turned away is no fault of the game.
        const bool xRefused = !running() && output().find("Error: Unable to initialize SDL!") != std::string::npos;
        // Only a game that has exited with that message is launched again. The message is from
        // this attempt, because each launch truncates out.txt.
        if (!xRefused || attempt == START_TRIES) return false;
        sleepMs(POLL_MS);
    }
}

// Only stores the place; it reaches the game through the environment at the next launch.
void GameDriver::placeWindowAt(int x, int y) { windowPlace = std::to_string(x) + "," + std::to_string(y); }

bool GameDriver::launch(const std::string& args) {
    if (pid > 0 && running()) return false;
    // Clears what an earlier run left, so that its status, window or first picture cannot pass for
    // this one's.
    exitStatus = -1;
    window.clear();
    first = Screenshot();
    // The game grabs the pointer at start-up and waits until it has it.
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    pid = fork();
    if (pid == 0) {
        // After the fork the child leaves by _exit only, so it does not run the test process's
        // exit handlers or flush its copied buffers.
        if (chdir(gameDir.c_str()) != 0) _exit(127);
        if (windowPlace.empty())
            unsetenv("SDL_VIDEO_WINDOW_POS");
        else
            setenv("SDL_VIDEO_WINDOW_POS", windowPlace.c_str(), 1);
        // `exec` makes the game replace the shell and keep its pid, which the signals, waitpid and
        // xdotool's search by pid depend on. The output files land in gameDir because of the chdir
        // above.
        const std::string cmd = std::string("exec " KW_GAME_EXE " ") + args + " > out.txt 2> err.txt";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // SDL replaces its first window when it sets the OpenGL video mode: the
    // window is the game's once it shows the first frame (the credit line).
    const auto deadline = after(START_WAIT_MS);
    while (Clock::now() < deadline && running()) {
        window = findWindow();
        // One try: a window just replaced would only be asked again.
        Screenshot s = grab(1);
        if (s.valid() && whitePixels(s, 0, 0, s.width, s.height) > 0) {
            first = std::move(s);
            return true;
        }
        sleepMs(POLL_MS / 2);
    }
    // After a timeout the game may still be running. start() then does not try again, and stopping
    // it is left to the caller or the destructor.
    return false;
}

// The title has to be seen first: the black credit screen also fails titleShown, so the wait for
// leaving the title would succeed there at once.
bool GameDriver::passTitle() {
    return waitForScreen(titleShown, SCREEN_WAIT_MS) &&
           holdKeyUntil("Return", [](const Screenshot& s) { return !titleShown(s); });
}

bool GameDriver::send(const std::string& words) {
    std::string out;
    for (int i = 0; i < X_TRIES; ++i) {
        if (runCommand("xdotool " + words + " 2>&1", out) == 0) return true;
        sleepMs(50);
    }
    return false;
}

bool GameDriver::pointAt(int x, int y) {
    return send("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
}

void GameDriver::sleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

// Presses, polls and releases, and presses again when nothing came of it. With a timeout of 12000
// the presses fall at about 0, 5.3 and 10.6 seconds, the last one cut short by the deadline.
bool GameDriver::holdUntil(const std::string& down, const std::string& up, const std::function<bool()>& done,
                           int timeoutMs) {
    const auto deadline = after(timeoutMs);
    for (;;) {
        if (!send(down)) return false;
        const auto letGo = std::min(after(REPRESS_MS), deadline);
        bool ok = done();
        while (!ok && Clock::now() < letGo && running()) {
            sleepMs(HOLD_POLL_MS);
            ok = done();
        }
        // Let go on success and on timeout alike, so that no key or button stays down into the
        // next step.
        send(up);
        if (ok || Clock::now() >= deadline || !running()) return ok;
        // Up for a few frames, so that the next press is an edge.
        sleepMs(300);
    }
}

// `seen` is written only when the test passes, so it keeps its old picture on a timeout. It must
// outlive the returned function.
std::function<bool()> GameDriver::shows(const ScreenTest& ok, Screenshot* seen) {
    return [this, ok, seen] {
        Screenshot s = screenshot();
        if (!s.valid() || !ok(s)) return false;
        if (seen) *seen = std::move(s);
        return true;
    };
}

bool GameDriver::holdKeyUntil(const std::string& key, const ScreenTest& ok, int timeoutMs, Screenshot* seen) {
    return holdUntil("keydown " + key, "keyup " + key, shows(ok, seen), timeoutMs);
}

bool GameDriver::holdButtonUntil(int button, const ScreenTest& ok, int timeoutMs, Screenshot* seen) {
    const std::string b = std::to_string(button);
    return holdUntil("mousedown " + b, "mouseup " + b, shows(ok, seen), timeoutMs);
}

bool GameDriver::clickUntil(int x, int y, const ScreenTest& ok, int timeoutMs, Screenshot* seen) {
    if (!pointAt(x, y)) return false;
    // Leaves the game time to take in the pointer's new place before the button goes down.
    sleepMs(100);
    return holdButtonUntil(1, ok, timeoutMs, seen);
}

// The hold's own result is not needed: waitForExit(0) looks once and gives the exit status, or -1
// if the game is still running.
int GameDriver::holdKeyUntilExit(const std::string& key, int timeoutMs) {
    holdUntil(
        "keydown " + key, "keyup " + key, [this] { return !running(); }, timeoutMs);
    return waitForExit(0);
}

// -1 can mean that the pointer could not be moved, that the game still runs, or that a signal
// ended it.
int GameDriver::clickUntilExit(int x, int y, int timeoutMs) {
    if (!pointAt(x, y)) return -1;
    sleepMs(100);
    holdUntil(
        "mousedown 1", "mouseup 1", [this] { return !running(); }, timeoutMs);
    return waitForExit(0);
}

Screenshot GameDriver::screenshot() { return grab(X_TRIES); }

// Without a window id the loop is skipped and the picture stays empty, as it does when every try
// fails.
Screenshot GameDriver::grab(int tries) {
    Screenshot shot;
    std::string bytes;
    for (int i = 0; i < tries && !window.empty(); ++i) {
        if (runCommand("xwd -silent -id " + window + " 2>/dev/null", bytes) == 0 && parseXwd(bytes, shot)) break;
        // Gone with the game: no use asking again.
        if (!running()) break;
        sleepMs(50);
    }
    return shot;
}

// Takes the whole screen rather than the game's window, in a single try, and needs no running
// game.
Screenshot GameDriver::screenImage() {
    Screenshot shot;
    std::string bytes;
    if (runCommand("xwd -silent -root 2>/dev/null", bytes) != 0 || !parseXwd(bytes, shot)) return Screenshot();
    return shot;
}

// Looks before it checks the time, so even a timeout of 0 tests one picture. A game that ends cuts
// the wait short.
bool GameDriver::waitForScreen(const ScreenTest& ok, int timeoutMs, Screenshot* seen) {
    const auto deadline = after(timeoutMs);
    for (;;) {
        Screenshot s = screenshot();
        if (s.valid() && ok(s)) {
            if (seen) *seen = std::move(s);
            return true;
        }
        if (Clock::now() >= deadline || !running()) return false;
        sleepMs(POLL_MS);
    }
}

// Each picture is compared with the one some 300 ms before it, not with the first, so a slow
// enough drift counts as steady. An empty picture means it never settled.
Screenshot GameDriver::waitForSteadyScreen(int timeoutMs, double maxDifference) {
    const auto deadline = after(timeoutMs);
    Screenshot last = screenshot();
    while (Clock::now() < deadline && running()) {
        sleepMs(300);
        Screenshot next = screenshot();
        // Sizes are compared first because difference() looks only at the shared part and would
        // miss a resize.
        if (next.valid() && last.valid() && next.width == last.width && next.height == last.height &&
            next.difference(last, next.whole()) <= maxDifference)
            return next;
        last = std::move(next);
    }
    return Screenshot();
}

// Asks only whether the file exists; its contents may still be on their way, which
// waitForFileBytes covers. The game's exit does not end the wait.
bool GameDriver::waitForFile(const std::string& name, int timeoutMs) {
    const auto deadline = after(timeoutMs);
    for (;;) {
        std::error_code ignored;
        if (std::filesystem::exists(gameDir + "/" + name, ignored)) return true;
        if (Clock::now() >= deadline) return false;
        sleepMs(POLL_MS);
    }
}

bool GameDriver::waitForFileBytes(const std::string& name, const std::vector<unsigned char>& bytes, int timeoutMs) {
    const auto deadline = after(timeoutMs);
    for (;;) {
        // The limit is one byte above the expected length, so that a longer file is not taken for
        // equal by being cut to it.
        if (kw::readWholeFile((gameDir + "/" + name).c_str(), bytes.size() + 1) == bytes) return true;
        if (Clock::now() >= deadline) return false;
        sleepMs(POLL_MS);
    }
}

// Asks without blocking. waitpid hands out a child's status only once, so the call that finds the
// game ended stores it for waitForExit; death by a signal is stored as -1.
bool GameDriver::running() {
    if (pid <= 0) return false;
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid) {
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Marks the child as reaped. Its number may be reused, and callers check running() before
        // kill, where -1 would address every process within reach.
        pid = -1;
    }
    return false;
}

int GameDriver::waitForExit(int timeoutMs) {
    const auto deadline = after(timeoutMs);
    while (running() && Clock::now() < deadline) sleepMs(50);
    // Asks once more after the loop, so an exit during the last pause still counts.
    return running() ? -1 : exitStatus;
}

// SIGTERM lets the game shut down by itself, and 0 then means it exited normally. If it had
// already ended, its stored status is returned.
int GameDriver::stop() {
    if (pid > 0 && running()) kill(pid, SIGTERM);
    return waitForExit();
}

// SIGKILL cannot be caught, so the game gets no chance to save or tidy up. The result says whether
// it is gone, not how it ended.
bool GameDriver::killNow() {
    if (pid > 0 && running()) kill(pid, SIGKILL);
    waitForExit();
    return !running();
}

std::string GameDriver::output() { return fileText(gameDir + "/out.txt"); }

std::string GameDriver::errors() { return fileText(gameDir + "/err.txt"); }

// Keeps just the lines that name a sanitizer or carry "runtime error:", without the stack traces
// around them. An empty result means no such line was written.
std::string GameDriver::sanitizerReports() {
    std::istringstream in(errors());
    std::string line, reports;
    while (std::getline(in, line)) {
        if (line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos)
            reports += line + "\n";
    }
    return reports;
}

}  // namespace kwtest
