/*
 * Builds a screenshot's path from a clock reading, and finds a free one by trying numbers upward
 * and asking the caller about each.
 */
#include "Core/ScreenshotName.h"

#include <cstdio>

namespace kw {

namespace {
constexpr int MAX_SHOTS_PER_SECOND = 1000;
}  // namespace

std::string screenshotName(const std::tm& when, int n) {
    char stamp[64];
    // tm counts years from 1900 and months from 0: 126 and 0 print as 202601.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                  when.tm_hour, when.tm_min, when.tm_sec);
    std::string name = std::string(SCREENSHOT_DIR) + "/kwaderholm-" + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    return name + ".png";
}

std::string freeScreenshotName(const std::tm& when, const std::function<bool(const std::string&)>& taken) {
    // Counts from 1 on each call, so gaps are filled first.
    for (int n = 1; n <= MAX_SHOTS_PER_SECOND; ++n) {
        std::string name = screenshotName(when, n);
        if (!taken(name)) return name;
    }
    return std::string();
}

}  // namespace kw
