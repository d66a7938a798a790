/*
 * Raises a window size to the minimum and words the notice for a size that had to change.
 */
#include "Framework/WindowSize.h"

#include <algorithm>

namespace kw {

WindowSize allowedWindowSize(WindowSize asked) {
    // Each side is raised on its own: 200 x 600 becomes 320 x 600.
    return {std::max(asked.width, MIN_WINDOW_W), std::max(asked.height, MIN_WINDOW_H)};
}

std::string windowSizeLine(WindowSize asked, WindowSize allowed) {
    if (asked == allowed) return "";
    return "Window " + std::to_string(asked.width) + " x " + std::to_string(asked.height) + " is below " +
           std::to_string(MIN_WINDOW_W) + " x " + std::to_string(MIN_WINDOW_H) + "; opening at " +
           std::to_string(allowed.width) + " x " + std::to_string(allowed.height);
}

}  // namespace kw
