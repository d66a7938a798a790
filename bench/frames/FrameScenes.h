// The three scripted scenes of the frame benchmark, each in a world of its
// own: standing still once everything in reach is built, flying across the
// world while chunks come and go at the game's pace, and dusk, when the
// daylight falls and every chunk is relit.
#pragma once

#include "FrameStats.h"

namespace kw {

class FrameDriver;

struct SceneLengths {
    double standingSeconds;  // measured after the build
    double flightSeconds;
    double duskCapSeconds;   // the relight is measured to its end or this long
    double buildCapSeconds;  // longest wait for chunks and sections
};

SceneLengths sceneLengths(bool quick);

// Eye at (128.5, ground + 5, 128.5) looking along +z.
SceneFrames runStanding(FrameDriver& driver, const SceneLengths& lengths);
// Once everything in reach of (128.5, z 40.5) is built, along +z at flying
// speed, high enough that no hill stops the flight; new chunks ahead are
// made and filled at the game's pace.
SceneFrames runFlight(FrameDriver& driver, const SceneLengths& lengths);
// Standing as above; once built, the clock jumps a quarter day ahead, the
// daylight falls one step (1.0 to 0.7) and the cycle then holds still; the
// frames run until every chunk is relit.
SceneFrames runDusk(FrameDriver& driver, const SceneLengths& lengths);

// A flat world whose journal holds TIMELAPSE_BENCH_CHANGES cell changes,
// one every 100 ms of its clock, in a 64 x 64 area; its time-lapse at
// 1000x from the journal's start (the circling camera's place, free
// flight) until every change is applied.
constexpr int32_t TIMELAPSE_BENCH_CHANGES = 100000;
SceneFrames runTimelapse(FrameDriver& driver, const SceneLengths& lengths);

}  // namespace kw
