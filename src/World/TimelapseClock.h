// When a time-lapse applies each change: a clock over the journal's time
// that runs at a speed times real time. A gap between two changes lasts
// at most TIMELAPSE_MAX_GAP_MS of the time-lapse, whatever the speed, so a
// night without building goes by in a second. A wall clock that was set
// back reads as no time passing. Speeds the player steps through, and the
// speed that fits a whole journal into a length, live here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kw {

constexpr double TIMELAPSE_MAX_GAP_MS = 1000.0;
constexpr int32_t TIMELAPSE_MIN_SPEED = 1;
constexpr int32_t TIMELAPSE_MAX_SPEED = 1000;

// The next speed of 1, 2, 5, 10, 20 ... 1000 up or down; the ends stay.
int32_t fasterSpeed(int32_t speed);
int32_t slowerSpeed(int32_t speed);

class TimelapseClock {
public:
    // timesMs: each change's time, in the journal's order.
    explicit TimelapseClock(const std::vector<uint64_t>& timesMs);

    // Moves on by lapseMs of the time-lapse at speed (> 0); returns the
    // index of the first change not yet due. Changes before it are due: a
    // change at the clock's start is due at the first advance, not before.
    size_t advance(double lapseMs, double speed);
    // Every change due (the last frame of a recording).
    size_t finish();
    size_t due() const { return next; }
    size_t size() const { return times.size(); }
    bool finished() const { return next == times.size(); }
    // The journal's time the view shows, ms since 1970.
    uint64_t shownTimeMs() const { return static_cast<uint64_t>(clock); }
    // How long the whole time-lapse lasts at speed, ms.
    double lengthMs(double speed) const;

private:
    std::vector<uint64_t> times;  // never decreasing
    double clock = 0.0;
    size_t next = 0;
};

// The least speed, never below real time, at which the whole time-lapse
// lasts at most lapseMs (> 0), within a ten-thousandth; a journal that is
// shorter than that at real time ends early.
double speedForLength(const TimelapseClock& clock, double lapseMs);

}  // namespace kw
