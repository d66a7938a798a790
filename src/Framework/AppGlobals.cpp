/*
 * Holds the start-up defaults of the shared frame values, which stand until other code writes over
 * them.
 */
#include "Framework/AppGlobals.h"

namespace kw {

int32_t scrW = 800;
int32_t scrH = 480;
bool fullscreen = false;
char ip[IP_CAPACITY] = "127.0.0.1";
std::string playerName = "Player";
bool ipGiven = false;
bool nameGiven = false;
bool quitRequested = false;
bool useVertexArrays = false;
int32_t language = 0;
int32_t guiScale = 0;

}  // namespace kw
