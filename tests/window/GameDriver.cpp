#include "window/GameDriver.h"

#include <SDL.h>
#include <signal.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kwtest {

namespace {

uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// A 24/32-bit ZPixmap XWD dump (what xwd writes for a TrueColor window).
bool parseXwd(const std::string& bytes, Screenshot& out) {
    if (bytes.size() < 100) return false;
    const uint32_t headerSize = be32(bytes, 0);
    const uint32_t width = be32(bytes, 16), height = be32(bytes, 20);
    const uint32_t byteOrder = be32(bytes, 28);
    const uint32_t bitsPerPixel = be32(bytes, 44);
    const uint32_t bytesPerLine = be32(bytes, 48);
    const uint32_t redMask = be32(bytes, 56);
    const uint32_t colours = be32(bytes, 76);
    if (bitsPerPixel != 32 || width == 0 || height == 0 || width > 8192 || height > 8192) return false;
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (bytes.size() < start + size_t(bytesPerLine) * height) return false;
    out.width = int(width);
    out.height = int(height);
    out.rgb.assign(size_t(width) * height * 3, 0);
    const bool redHigh = redMask == 0xff0000;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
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

int whitePixels(const Screenshot& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < std::min(y1, s.height); ++y)
        for (int x = x0; x < std::min(x1, s.width); ++x) {
            const Rgba c = s.at(x, y);
            n += c[0] > 230 && c[1] > 230 && c[2] > 230 ? 1 : 0;
        }
    return n;
}

Rgba Screenshot::at(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return Rgba{p[0], p[1], p[2], 255};
}

bool Screenshot::save(const std::string& path) const {
    return width > 0 && stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

double Screenshot::difference(const Screenshot& other, int x0, int y0, int x1, int y1) const {
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c, ++n)
                sum += std::abs(int(rgb[(size_t(y) * width + x) * 3 + c]) -
                                int(other.rgb[(size_t(y) * other.width + x) * 3 + c]));
    return n ? sum / double(n) : 0;
}

GameDriver::GameDriver() {
    char tmpl[] = "/tmp/kwplayXXXXXX";
    if (mkdtemp(tmpl)) gameDir = tmpl;
    std::system(("cp -r " KW_GAME_DIR "/data " + gameDir + "/").c_str());
}

GameDriver::~GameDriver() {
    if (pid > 0 && running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::system(("rm -rf " + gameDir).c_str());
}

bool GameDriver::start(const std::string& args) {
    // The game grabs the pointer at start-up and waits until it has it.
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    pid = fork();
    if (pid == 0) {
        if (chdir(gameDir.c_str()) != 0) _exit(127);
        const std::string cmd = std::string("exec " KW_GAME_EXE " ") + args + " > out.txt 2> err.txt";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string out;
    for (int i = 0; i < 100; ++i) {
        runCommand("xdotool search --pid " + std::to_string(pid) + " 2>/dev/null | tail -1", out);
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        if (!out.empty()) {
            // SDL replaces its first window when it sets the OpenGL video mode: look again.
            sleepMs(400);
            runCommand("xdotool search --pid " + std::to_string(pid) + " 2>/dev/null | tail -1", out);
            while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
            window = out;
            return !window.empty();
        }
        if (!running()) return false;
        sleepMs(100);
    }
    return false;
}

bool GameDriver::send(const std::string& words) {
    std::string out;
    return runCommand("xdotool " + words + " 2>&1", out) == 0;
}

bool GameDriver::tap(const std::string& key) {
    if (!send("keydown " + key)) return false;
    sleepMs(120);
    return send("keyup " + key);
}

bool GameDriver::pointAt(int x, int y) {
    return send("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
}

void GameDriver::click(int x, int y, int button) {
    pointAt(x, y);
    sleepMs(150);
    pressButton(button);
}

void GameDriver::pressButton(int button) {
    send("mousedown " + std::to_string(button));
    sleepMs(150);
    send("mouseup " + std::to_string(button));
    sleepMs(300);
}

void GameDriver::sleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

Screenshot GameDriver::screenshot() {
    Screenshot shot;
    std::string bytes;
    runCommand("xwd -silent -id " + window, bytes);
    parseXwd(bytes, shot);
    return shot;
}

bool GameDriver::running() {
    if (pid <= 0) return false;
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid) {
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid = -1;
    }
    return false;
}

int GameDriver::waitForExit(int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (!running()) return exitStatus;
        sleepMs(50);
    }
    return running() ? -1 : exitStatus;
}

int GameDriver::stop() {
    if (pid > 0 && running()) kill(pid, SIGTERM);
    const int status = waitForExit(10000);
    return status;
}

namespace {
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::string GameDriver::output() { return fileText(gameDir + "/out.txt"); }

std::string GameDriver::errors() { return fileText(gameDir + "/err.txt"); }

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
