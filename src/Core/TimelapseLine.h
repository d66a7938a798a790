// The time-lapse's line at the top of the view: the date and time being
// shown, who made the change at hand, and the speed (or that it is paused).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace kw {

// "2027-01-01 03:44:39  Ada  10x"; a change of nobody's is "the world"'s
// (a blast, an operator's undo). speed 0 leaves the speed out (a recording).
std::string timelapseLine(const std::tm& shown, const std::string& player, int32_t speed, bool paused);

}  // namespace kw
