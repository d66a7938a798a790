// Process-wide values of the application frame. Set from the command line
// and at start-up; every part of the game may read them.
#pragma once

#include <cstdint>
#include <string>

namespace kw {

constexpr int IP_CAPACITY = 64;

extern int32_t scrW;  // window width in pixels (800)
extern int32_t scrH;  // window height in pixels (480)
extern bool fullscreen;
extern char ip[IP_CAPACITY];    // server address text, kept for the whole run
extern std::string playerName;  // the name other players see (name.settings, or the name word)
extern bool ipGiven;            // the command line named a server (ip)
extern bool nameGiven;          // the command line named the player (name)
extern bool quitRequested;      // ends the main loop at the top of the next iteration
extern bool useVertexArrays;    // true when OpenGL 2.0 is missing
extern int32_t language;        // 0 English, non-zero German
extern int32_t guiScale;        // the menus' and the HUD's scale: 0 Auto (the largest that fits), 1, 2 or 3

}  // namespace kw
