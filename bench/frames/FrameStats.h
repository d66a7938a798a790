// The figures of one scripted scene: every measured frame's wall time and
// what the chunk pass sent to GL in it, and the time from the scene's
// construction to the end of its first frame; the summary a table row shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kw {

struct SceneFrames {
    std::string name;
    std::vector<double> frameMs;
    std::vector<int32_t> frameSections;  // sections the chunk pass built, per frame
    std::vector<double> walkMs;          // the visibility walk's time, per frame (0 when off)
    std::vector<double> occluderMs;      // the occluder tests' time after it, per frame
    int64_t vertices = 0;                // summed over the measured frames
    int64_t drawCalls = 0;
    double firstFrameMs = 0.0;
    double cpuMs = 0.0;  // the process's processor time over the measured frames
    int64_t peakKb = 0;  // the process's peak resident memory (VmHWM) at the scene's end
    std::string note;    // what the scene did, one line

    void add(double ms, int64_t frameVertices, int32_t frameDrawCalls, int32_t sectionsBuilt = 0, double walk = 0.0,
             double occluders = 0.0);
};

struct SceneSummary {
    size_t frames = 0;
    double fps = 0.0;
    double medianMs = 0.0;
    double p90Ms = 0.0;  // nearest rank: 90 % of the frames took at most this
    double worstMs = 0.0;
    double verticesPerFrame = 0.0;
    double drawCallsPerFrame = 0.0;
    double walkMedianMs = 0.0;      // the visibility walk's median time per frame
    double occluderMedianMs = 0.0;  // and the occluder tests'
    double cpuPerFrameMs = 0.0;     // processor time per frame, every thread
};

SceneSummary summarize(const SceneFrames& scene);

// The header line and one row per scene, fixed columns.
std::string tableHeader();
std::string tableRow(const SceneFrames& scene);
// One line per measured frame: scene, frame number, milliseconds, sections
// built, the walk's and the occluder tests' milliseconds.
std::string traceLines(const SceneFrames& scene);

}  // namespace kw
