/*
 * Turns elapsed playback time into a count of journal changes that are due. The constructor makes
 * the times non-decreasing, which the later subtractions rely on; advance then spends a time
 * budget gap by gap, and finish jumps to the end. lengthMs applies the same gap limit, and
 * speedForLength searches over it.
 */
#include "World/TimelapseClock.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kw {

namespace {

// Must stay ascending: both searches return the first match from their end.
constexpr int32_t SPEEDS[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

}  // namespace

int32_t fasterSpeed(int32_t speed) {
    for (int32_t s : SPEEDS)
        if (s > speed) return s;
    return TIMELAPSE_MAX_SPEED;
}

int32_t slowerSpeed(int32_t speed) {
    for (auto s = std::rbegin(SPEEDS); s != std::rend(SPEEDS); ++s)
        if (*s < speed) return *s;
    return TIMELAPSE_MIN_SPEED;
}

TimelapseClock::TimelapseClock(const std::vector<uint64_t>& timesMs) : times(timesMs) {
    // A running maximum: 100, 50, 120 becomes 100, 100, 120.
    for (size_t i = 1; i < times.size(); ++i) times[i] = std::max(times[i], times[i - 1]);
    if (!times.empty()) clock = static_cast<double>(times.front());
}

size_t TimelapseClock::advance(double lapseMs, double speed) {
    double budget = lapseMs * speed;
    const double longestGap = TIMELAPSE_MAX_GAP_MS * speed;
    while (next < times.size()) {
        const double at = static_cast<double>(times[next]);
        // Skips the excess of a long gap: at speed 1, a change 5000 ms ahead moves the clock to
        // 1000 ms before it.
        if (at - clock > longestGap) clock = at - longestGap;
        if (at - clock > budget) {
            clock += budget;
            break;
        }
        budget -= at - clock;
        clock = at;
        ++next;
    }
    return next;
}

size_t TimelapseClock::finish() {
    if (!times.empty()) clock = std::max(clock, static_cast<double>(times.back()));
    next = times.size();
    return next;
}

double TimelapseClock::lengthMs(double speed) const {
    double total = 0.0;
    for (size_t i = 1; i < times.size(); ++i)
        total += std::min(static_cast<double>(times[i] - times[i - 1]) / speed, TIMELAPSE_MAX_GAP_MS);
    return total;
}

double speedForLength(const TimelapseClock& clock, double lapseMs) {
    double slow = TIMELAPSE_MIN_SPEED, fast = 1e12;
    if (clock.lengthMs(slow) <= lapseMs) return slow;
    // The length falls as the speed grows: halve the range in log space.
    for (int i = 0; i < 200 && fast / slow > 1.0001; ++i) {
        const double mid = std::sqrt(slow * fast);
        (clock.lengthMs(mid) > lapseMs ? slow : fast) = mid;
    }
    return fast;
}

}  // namespace kw
