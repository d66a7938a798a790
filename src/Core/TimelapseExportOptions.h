// The command line of a time-lapse recording:
//   kwaderholm --timelapse N --out DIR [--seconds S] [--fps F] [scrW W scrH H]
// (the window's size words are the game's own, read by parseCommandLine),
// the frames' file names, and the ffmpeg command that makes a video of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kw {

constexpr int32_t TIMELAPSE_DEFAULT_SECONDS = 20;
constexpr int32_t TIMELAPSE_DEFAULT_FPS = 30;
constexpr int32_t TIMELAPSE_DEFAULT_WIDTH = 1280;
constexpr int32_t TIMELAPSE_DEFAULT_HEIGHT = 720;
// Bounds that keep a recording's frame count and names sensible.
constexpr int32_t TIMELAPSE_MAX_SECONDS = 3600;
constexpr int32_t TIMELAPSE_MAX_FPS = 120;

struct TimelapseExportOptions {
    int32_t slot = 0;
    std::string outDir;
    int32_t seconds = TIMELAPSE_DEFAULT_SECONDS;
    int32_t fps = TIMELAPSE_DEFAULT_FPS;
    int32_t frames() const { return seconds * fps; }
};

struct TimelapseRequest {
    bool asked = false;  // "--timelapse" is among the words
    std::optional<TimelapseExportOptions> options;
    std::string error;  // why the words do not make a recording, when asked and no options
};

TimelapseRequest timelapseRequest(int argc, const char* const* argv);
// "DIR/frame000001.png" for the first frame (index 0).
std::string timelapseFrameName(const std::string& dir, int32_t index);
std::string ffmpegCommand(const std::string& dir, int32_t fps);

}  // namespace kw
