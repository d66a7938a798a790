// Runs the game's frames for the benchmark. It owns the benchmark's clock
// (real time, which a scene may push forward to reach dusk), puts a new
// LandscapeScene in as the current state, and plays one frame at a time the
// way the game's loop does (keys, a still mouse, tick, swap) without the
// loop's pause, timing each frame on the wall clock and reading what the
// chunk pass sent to GL. It holds no scene script: FrameScenes does.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "Framework/Input.h"
#include "Rendering/Meshes/ChunkMesh.h"

namespace kw {

class ChunkMeshRenderer;
class LandscapeRenderer;
class LandscapeScene;
class SdlPlatform;
class State;
class StateManager;
struct FrameOptions;

// What one frame took and drew.
struct FrameSample {
    double ms;
    ChunkDrawCounts counts;
};

class FrameDriver {
public:
    FrameDriver(SdlPlatform& platform, StateManager& manager, const FrameOptions& options);
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // A new world as the current state, with the eye held in place (flying);
    // returns the time from before its construction to the end of its first frame.
    double startScene();
    // The time-lapse of the slot file's world as the current state, at speed;
    // the time to the end of its first frame.
    double startTimelapse(const std::string& slotFileName, int32_t speed);
    // Deletes the current scene (it saves its world into the working directory).
    void endScene();
    FrameSample frame(const KeyFlags& keys = KeyFlags{});

    LandscapeScene& scene();
    State& state();
    ChunkMeshRenderer& chunks();
    // The game clock jumps ahead by ms; frame lengths handed to the scene do not.
    void advanceClock(uint32_t ms);
    // Game-clock milliseconds when the current scene was constructed.
    uint32_t sceneStartTicks() const { return sceneTicks; }
    // True when every chunk within reach exists and every one of them the
    // camera can see has all its sections.
    bool allInReachBuilt();

private:
    SdlPlatform& platform;
    StateManager& manager;
    const FrameOptions& options;
    uint32_t lastFrameMs = 0;
    uint32_t sceneTicks = 0;
    LandscapeRenderer* renderer = nullptr;  // a time-lapse's; null: the scene's
};

// Wall-clock milliseconds between two instants.
double elapsedMs(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to);
// Processor time this process (every thread, the driver's rasterizer among
// them) has used, in milliseconds: the work a frame costs, which a busy
// machine's stolen time does not count.
double processCpuMs();
// The most memory this process has held resident so far (VmHWM), in kB; 0
// where the system does not say.
int64_t peakResidentKb();

}  // namespace kw
