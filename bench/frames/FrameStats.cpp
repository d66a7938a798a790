/*
 * Collects a scene's per-frame samples and turns them into a summary, table rows and trace lines.
 * add appends to four lists in step and sums vertices and draw calls; summarize works on sorted
 * copies, so the lists keep frame order for traceLines. tableRow summarizes afresh on each call,
 * so nothing is cached that a later add could make stale.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kw {

void SceneFrames::add(double ms, int64_t frameVertices, int32_t frameDrawCalls, int32_t sectionsBuilt, double walk,
                      double occluders) {
    frameMs.push_back(ms);
    frameSections.push_back(sectionsBuilt);
    walkMs.push_back(walk);
    occluderMs.push_back(occluders);
    vertices += frameVertices;
    drawCalls += frameDrawCalls;
}

namespace {

// The smallest time that at least `fraction` of the sorted frames do not exceed.
double nearestRank(const std::vector<double>& sorted, double fraction) {
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    if (rank < 1) rank = 1;
    return sorted[rank - 1];
}

}  // namespace

SceneSummary summarize(const SceneFrames& scene) {
    SceneSummary s;
    s.frames = scene.frameMs.size();
    // A scene without frames gives all zeros, and the divisions by n and sorted.back() below are
    // never reached.
    if (s.frames == 0) return s;
    std::vector<double> sorted = scene.frameMs;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (double ms : sorted) total += ms;
    const double n = static_cast<double>(s.frames);
    // Frames over total time, not the mean of each frame's rate: 10 ms and 30 ms give 2000 / 40 =
    // 50.
    s.fps = total > 0.0 ? n * 1000.0 / total : 0.0;
    s.medianMs = nearestRank(sorted, 0.5);
    s.p90Ms = nearestRank(sorted, 0.9);
    s.worstMs = sorted.back();
    s.verticesPerFrame = static_cast<double>(scene.vertices) / n;
    s.drawCallsPerFrame = static_cast<double>(scene.drawCalls) / n;
    // Takes its list by value, so sorting leaves the scene's own order alone.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return nearestRank(v, 0.5);
    };
    s.walkMedianMs = median(scene.walkMs);
    s.occluderMedianMs = median(scene.occluderMs);
    s.cpuPerFrameMs = scene.cpuMs / n;
    return s;
}

std::string tableHeader() {
    // The widths must match those in tableRow, or the columns drift apart. Both header lines end
    // in a newline, while a row leaves it to the caller.
    const char* format = "%-9s %6s %7s %8s %8s %8s %12s %9s %10s %8s %8s %8s %8s\n";
    char names[200], units[200];
    std::snprintf(names, sizeof names, format, "scene", "frames", "fps", "median", "p90", "worst", "vertices", "draws",
                  "first", "walk", "occl", "cpu", "peak");
    std::snprintf(units, sizeof units, format, "", "", "", "(ms)", "(ms)", "(ms)", "per frame", "per frame",
                  "frame (ms)", "(ms)", "(ms)", "(ms)", "(MB)");
    return std::string(names) + units;
}

std::string tableRow(const SceneFrames& scene) {
    const SceneSummary s = summarize(scene);
    char line[200];
    std::snprintf(line, sizeof line, "%-9s %6zu %7.1f %8.1f %8.1f %8.1f %12.0f %9.1f %10.0f %8.3f %8.3f %8.2f %8.1f",
                  scene.name.c_str(), s.frames, s.fps, s.medianMs, s.p90Ms, s.worstMs, s.verticesPerFrame,
                  s.drawCallsPerFrame, scene.firstFrameMs, s.walkMedianMs, s.occluderMedianMs, s.cpuPerFrameMs,
                  double(scene.peakKb) / 1024.0);
    return line;
}

std::string traceLines(const SceneFrames& scene) {
    std::string out;
    char line[96];
    for (size_t i = 0; i < scene.frameMs.size(); ++i) {
        // A list shorter than frameMs yields 0 for its missing entries rather than a read past its
        // end.
        std::snprintf(line, sizeof line, "%s %zu %.3f %d %.3f %.3f\n", scene.name.c_str(), i, scene.frameMs[i],
                      i < scene.frameSections.size() ? scene.frameSections[i] : 0,
                      i < scene.walkMs.size() ? scene.walkMs[i] : 0.0,
                      i < scene.occluderMs.size() ? scene.occluderMs[i] : 0.0);
        out += line;
    }
    return out;
}

}  // namespace kw
