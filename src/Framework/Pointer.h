// The absolute mouse pointer position in window pixels (origin top left),
// for screens that turn a held button into a press at a point. States read
// it here, never from SDL; tests replace the source.
#pragma once

#include <cstdint>

namespace kw {

void pointerPosition(int32_t& x, int32_t& y);

// nullptr restores SDL's pointer.
void setPointerSource(void (*source)(int32_t& x, int32_t& y));

}  // namespace kw
