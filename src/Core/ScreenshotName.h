// Where a screenshot goes: "screenshots/kwaderholm-YYYYMMDD-HHMMSS.png" in
// the working directory, and "...-HHMMSS-2.png", "-3" and so on when shots
// of the same second are already there. Pure: the clock reading and the
// question whether a name is taken are arguments.
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace kw {

inline constexpr const char* SCREENSHOT_DIR = "screenshots";

// The n-th name of the second `when` (n = 1 has no number).
std::string screenshotName(const std::tm& when, int n);
// The first name of the second that `taken` does not report; empty when
// even the thousandth is taken.
std::string freeScreenshotName(const std::tm& when, const std::function<bool(const std::string&)>& taken);

}  // namespace kw
