// The real server program on loopback for the window tests that join it,
// and the small steps those tests share: reading its log, typing a text
// into the game, waiting for a line on the game's standard output.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "window/GameDriver.h"

namespace kwtest {

inline std::string readText(const std::string& path) {
    const std::vector<unsigned char> bytes = kw::readWholeFile(path.c_str(), 1 << 20);
    return std::string(bytes.begin(), bytes.end());
}

// The server in the current directory on `port`, a flat world named
// "Loopy", its log in server.txt, until the end of the test. Ready (it said
// "Listening") when the constructor returns, unless it failed to start.
struct ServerProcess {
    ServerProcess(uint16_t port, const char* password) {
        pid = fork();
        if (pid == 0) {
            if (!freopen("server.txt", "w", stdout)) _exit(126);
            if (password) setenv("KWADERHOLM_PASSWORD", password, 1);
            const std::string p = std::to_string(port);
            execl(KW_SERVER_EXE, KW_SERVER_EXE, "--port", p.c_str(), "--source", "flat", "--seed", "1", "--name",
                  "Loopy", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200 && readText("server.txt").find("Listening") == std::string::npos; ++i) usleep(50000);
    }
    ~ServerProcess() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    pid_t pid = -1;
};

// Types text as a player would, one character every 60 ms (no single quotes in it).
inline bool typeText(GameDriver& game, const std::string& text) { return game.send("type --delay 60 '" + text + "'"); }

inline bool outputHas(GameDriver& game, const std::string& line, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        if (game.output().find(line) != std::string::npos) return true;
        game.sleepMs(100);
    }
    return false;
}

// The Connect button of a 400 x 300 window (top-left origin).
constexpr int CONNECT_X = 53, CONNECT_Y = 180;

// From the credit line into play on the server the `ip` and `name` words
// name: Connect, then Enter on the Join screen, until the HUD shows.
inline bool joinFromTitle(GameDriver& game) {
    if (!game.passTitle()) return false;
    Screenshot screen = game.screenshot();
    if (!game.clickUntil(CONNECT_X, CONNECT_Y, changedFrom(screen, screen.whole(), 5.0), SCREEN_WAIT_MS, &screen))
        return false;
    // A tap: Return held on into play would open the item picker over the HUD.
    return game.send("key Return") && game.waitForScreen(hudStatsShown, WORLD_WAIT_MS);
}

}  // namespace kwtest
