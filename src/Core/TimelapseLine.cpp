/*
 * Formats the status line from its arguments alone, joining the parts with two spaces.
 */
#include "Core/TimelapseLine.h"

#include <cstdio>

namespace kw {

std::string timelapseLine(const std::tm& shown, const std::string& player, int32_t speed, bool paused) {
    char when[80];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", shown.tm_year + 1900, shown.tm_mon + 1,
                  shown.tm_mday, shown.tm_hour, shown.tm_min, shown.tm_sec);
    std::string line = std::string(when) + "  " + (player.empty() ? "the world" : player);
    // Paused wins over speed: the early return means the two are not shown together.
    if (paused) return line + "  paused";
    if (speed > 0) line += "  " + std::to_string(speed) + "x";
    return line;
}

}  // namespace kw
