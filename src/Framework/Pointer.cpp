/*
 * Answers pointer queries through a replaceable function pointer; while it is null, the position
 * comes from SDL's own mouse state.
 */
#include "Framework/Pointer.h"

#include <SDL.h>

namespace kw {

namespace {
void (*pointerSource)(int32_t&, int32_t&) = nullptr;
}

void pointerPosition(int32_t& x, int32_t& y) {
    if (pointerSource) {
        pointerSource(x, y);
        return;
    }
    int sx = 0, sy = 0;
    SDL_GetMouseState(&sx, &sy);
    x = sx;
    y = sy;
}

void setPointerSource(void (*source)(int32_t& x, int32_t& y)) { pointerSource = source; }

}  // namespace kw
