// A millisecond timer with an optional time limit and a phase that grows
// with the elapsed time (6 per second): the base of the burst clouds and the
// HUD's hand movements. Time comes from ticks(); nothing is drawn here.
#pragma once

#include <cstdint>

namespace kw {

constexpr float PHASE_PER_MS = 0.006f;

class Animation {
public:
    // Stopped; duration 0 means no time limit.
    explicit Animation(int32_t duration);
    virtual ~Animation();

    void start();
    void stop();
    // False when stopped, or (and then stops) once more than `duration` ms
    // have passed; otherwise advances the phase and returns true.
    bool update();

    bool isRunning() const { return running; }
    float getPhase() const { return phase; }

protected:
    int32_t duration;
    uint32_t startTick = 0;
    bool running = false;
    float phase = 0.0f;
};

}  // namespace kw
