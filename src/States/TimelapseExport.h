// A time-lapse recording (kwaderholm --timelapse N --out DIR): the
// circling camera's time-lapse of a slot's world, one numbered PNG frame a
// tick, the whole journal fitted into the recording's length (never slower
// than real time, so a short journal ends early and the last frames show
// its end). The first frame shows the world at the journal's first record,
// the last one with every change applied. A progress line goes to standard
// output, and at the end the ffmpeg command that makes a video of the
// frames; then the program ends with status 0 (1 when a frame could not be
// written). Nothing of the world is written.
#pragma once

#include <cstdint>
#include <memory>

#include "Core/TimelapseExportOptions.h"
#include "Framework/State.h"

namespace kw {

class TimelapseView;

class TimelapseExport : public State {
public:
    // status receives the program's exit status when the recording ends.
    TimelapseExport(const TimelapseExportOptions& options, float fov, int* status);
    ~TimelapseExport() override;

    void hook() override {}
    void handleKeys(const KeyFlags&, int32_t, uint32_t) override {}
    void handleMouse(int32_t, int32_t, int32_t, const MouseButtons&, uint32_t) override {}
    void handlePress(int32_t, int32_t, uint32_t) override {}
    void handleRelease() override {}
    void tick(uint32_t frameMs) override;

private:
    void end(int exitStatus);

    TimelapseExportOptions options;
    std::unique_ptr<TimelapseView> view;  // from the first tick on
    float fov;
    int* status;
    double speed = 1.0;
    int32_t frame = 0;
};

}  // namespace kw
