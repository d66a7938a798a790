// The sizes a game window may take: never below 320 x 240, where the menus
// still fit; a smaller side is raised to it and a larger one kept. Pure.
#pragma once

#include <cstdint>
#include <string>

namespace kw {

constexpr int32_t MIN_WINDOW_W = 320;
constexpr int32_t MIN_WINDOW_H = 240;

struct WindowSize {
    int32_t width = 0, height = 0;
    bool operator==(const WindowSize& o) const { return width == o.width && height == o.height; }
    bool operator!=(const WindowSize& o) const { return !(*this == o); }
};

// Each side at least its minimum.
WindowSize allowedWindowSize(WindowSize asked);
// The line said when `asked` was raised to `allowed`; empty when it was allowed as it is.
std::string windowSizeLine(WindowSize asked, WindowSize allowed);

}  // namespace kw
