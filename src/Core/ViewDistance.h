// What the view distance setting (0 "veryLow" .. 4 "veryHigh") sets, in one
// table: how far picking looks, how many chunks around the camera are drawn,
// how fast chunks are created and deleted, and where the fog starts and
// ends. Every value outside 0..3 reads the last row. Only the numbers live
// here; the terrain, the chunk renderer and the fog read them.
#pragma once

#include <cstdint>

namespace kw {

struct ViewDistanceRow {
    int32_t pickRadius;     // cells around the camera that picking considers
    int32_t chunkRadius;    // chunks drawn on each side of the camera's chunk
    uint32_t stepInterval;  // ms between two chunk creations or deletions
    float fogStart;         // world units
    float fogEnd;
};

constexpr ViewDistanceRow VIEW_DISTANCE_ROWS[] = {
    {4, 1, 800, 15.0f, 20.0f}, {6, 2, 400, 20.0f, 40.0f},  {8, 3, 200, 30.0f, 50.0f},
    {8, 4, 100, 40.0f, 60.0f}, {8, 10, 50, 90.0f, 100.0f},
};
constexpr int32_t VIEW_DISTANCE_COUNT = int32_t(sizeof VIEW_DISTANCE_ROWS / sizeof VIEW_DISTANCE_ROWS[0]);

inline const ViewDistanceRow& viewDistanceRow(int32_t viewDistance) {
    const bool known = viewDistance >= 0 && viewDistance < VIEW_DISTANCE_COUNT;
    return VIEW_DISTANCE_ROWS[known ? viewDistance : VIEW_DISTANCE_COUNT - 1];
}

// What the world's renderers are built with, read from the settings once
// where play starts: how far they reach, and whether every chunk is built
// at once (the "performance" memory mode) or as the player comes near.
struct ViewSettings {
    int32_t viewDistance = 4;
    bool buildAllChunks = false;
};

}  // namespace kw
