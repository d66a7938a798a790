/*
 * Reads the recording's options from the command line and builds the texts that depend on them.
 * The scan collects values in a local set of options and stops at the first bad one with an error.
 * The result receives the options only after the whole line has passed, so a caller never sees a
 * half-filled set. The frame names and the ffmpeg command share one numbering pattern and must
 * change together.
 */
#include "Core/TimelapseExportOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kw {

namespace {

// A whole number in [low, high], nothing else.
std::optional<int32_t> number(const char* word, int32_t low, int32_t high) {
    char* end = nullptr;
    const long v = std::strtol(word, &end, 10);
    // No digits leave end at word, and "12x" stops at the x. A number too big for long is clamped
    // by strtol and so fails the range, which is checked before the narrowing cast.
    if (end == word || *end != '\0' || v < low || v > high) return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace

TimelapseRequest timelapseRequest(int argc, const char* const* argv) {
    TimelapseRequest r;
    TimelapseExportOptions o;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        std::optional<int32_t> n;
        if (std::strcmp(word, "--timelapse") == 0) {
            r.asked = true;
            // The null test comes first, so number() is not called without a word; the same holds
            // for the options below.
            if (!value || !(n = number(value, 1, 64))) {
                r.error = "--timelapse needs a world slot, 1 to 64";
                return r;
            }
            o.slot = *n;
        } else if (std::strcmp(word, "--out") == 0) {
            if (!value || !*value) {
                r.error = "--out needs a directory";
                return r;
            }
            o.outDir = value;
        } else if (std::strcmp(word, "--seconds") == 0) {
            if (!value || !(n = number(value, 1, TIMELAPSE_MAX_SECONDS))) {
                r.error = "--seconds needs a whole number, 1 to " + std::to_string(TIMELAPSE_MAX_SECONDS);
                return r;
            }
            o.seconds = *n;
        } else if (std::strcmp(word, "--fps") == 0) {
            if (!value || !(n = number(value, 1, TIMELAPSE_MAX_FPS))) {
                r.error = "--fps needs a whole number, 1 to " + std::to_string(TIMELAPSE_MAX_FPS);
                return r;
            }
            o.fps = *n;
        } else {
            // Unknown words are left to other readers. Skipping the ++i below means the next word
            // is still examined as a possible option.
            continue;
        }
        // Steps over the value just used, so it is not read as an option itself.
        ++i;
    }
    if (!r.asked) return r;
    if (o.outDir.empty()) {
        r.error = "--timelapse needs --out DIR";
        return r;
    }
    r.options = o;
    return r;
}

std::string timelapseFrameName(const std::string& dir, int32_t index) {
    char name[24];
    // Six digits are enough: the longest recording is 3600 * 120 = 432000 frames.
    std::snprintf(name, sizeof name, "frame%06d.png", index + 1);
    return dir + "/" + name;
}

std::string ffmpegCommand(const std::string& dir, int32_t fps) {
    // The %06d stays literal here, for ffmpeg to fill in with the frame numbers.
    return "ffmpeg -framerate " + std::to_string(fps) + " -i '" + dir +
           "/frame%06d.png' -c:v libx264 -pix_fmt yuv420p timelapse.mp4";
}

}  // namespace kw
