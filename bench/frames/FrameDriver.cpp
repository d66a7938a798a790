/*
 * Plays the game one frame per call, on a clock that adds jumps to real time. A start method
 * installs a state and plays its first frame; each frame's measured length becomes the time step
 * of the next. Calls that reach the scene or its chunk renderer need a started state. endScene
 * must come between a time-lapse and a new landscape scene, since it alone drops the pointer to
 * the time-lapse's renderer. The clock's origin and jump are shared by the whole process, so
 * drivers must not overlap.
 */
#include "FrameDriver.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "FrameOptions.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Framework/Platform.h"
#include "Framework/StateManager.h"
#include "Rendering/ChunkMeshRenderer.h"
#include "Rendering/LandscapeRenderer.h"
#include "States/LandscapeScene.h"
#include "States/PlayerControl.h"
#include "States/TimelapseScene.h"
#include "States/TimelapseView.h"
#include "World/TimelapseClock.h"

namespace kw {

namespace {

using Wall = std::chrono::steady_clock;

// The game clock: wall time since the benchmark began, plus every jump.
Wall::time_point clockOrigin;
int64_t clockJumpMs = 0;

uint32_t benchTicks() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Wall::now() - clockOrigin).count();
    return static_cast<uint32_t>(ms + clockJumpMs);
}

}  // namespace

double elapsedMs(Wall::time_point from, Wall::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double processCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

int64_t peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The number follows the six characters of the label; strtoll skips the blanks before it and
    // stops at the unit. If the file can't be opened, the loop never runs and the result is 0.
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0) return std::strtoll(line.c_str() + 6, nullptr, 10);
    return 0;
}

FrameDriver::FrameDriver(SdlPlatform& platform_, StateManager& manager_, const FrameOptions& options_)
    : platform(platform_), manager(manager_), options(options_) {
    // Carries on from the platform's clock, so no interval the game measures runs backwards.
    clockJumpMs = ticks();
    // Taken right after the old clock was read and before the source is switched: if that clock
    // stood at 500 ms, the new one starts at 500 too.
    clockOrigin = Wall::now();
    setClockSource(benchTicks);
}

FrameDriver::~FrameDriver() {
    // The scene goes while the benchmark's clock is still installed, so its teardown sees the same
    // time as its frames.
    endScene();
    setClockSource(nullptr);
}

double FrameDriver::startScene() {
    const Wall::time_point before = Wall::now();
    sceneTicks = ticks();
    manager.setState(
        std::make_unique<LandscapeScene>(options.seed, &manager, options.source, false, manager.getSettings()));
    LandscapeScene& s = scene();
    ChunkMeshRenderer& c = chunks();
    // Set before the first frame, so that frame is already drawn with the chosen options.
    c.setFaceCulling(options.faceCulling);
    c.setOcclusion(options.occlusion);
    c.setNearFogSkip(options.nearFogSkip);
    c.setJoinFaces(options.joinFaces);
    // Flying: the eye stays where a scene puts it instead of falling.
    if (!s.getMovement().isFlying()) s.getMovement().toggleFlying();
    // The first frame advances by 0 ms, so neither the construction nor an earlier scene's last
    // frame counts as game time.
    lastFrameMs = 0;
    frame();
    return elapsedMs(before, Wall::now());
}

double FrameDriver::startTimelapse(const std::string& slotFileName, int32_t speed) {
    const Wall::time_point before = Wall::now();
    sceneTicks = ticks();
    auto lapse = std::make_unique<TimelapseScene>(slotFileName, &manager, manager.getSettings());
    std::string faster;
    // One plus sign for each step from 1 until speed is reached or passed; a speed of 1 sends an
    // empty text.
    for (int32_t s = 1; s < speed; s = fasterSpeed(s)) faster += '+';
    lapse->handleText(faster, {});
    // Must be read before the move below, which leaves lapse null; the manager then owns what this
    // points into.
    renderer = &lapse->getView().getRenderer();
    manager.setState(std::move(lapse));
    lastFrameMs = 0;
    frame();
    return elapsedMs(before, Wall::now());
}

void FrameDriver::endScene() {
    manager.setState(nullptr);
    renderer = nullptr;
}

// The cast is unchecked: it holds only for a state that startScene installed, not for a
// time-lapse.
LandscapeScene& FrameDriver::scene() { return *static_cast<LandscapeScene*>(manager.getState()); }

State& FrameDriver::state() { return *manager.getState(); }

ChunkMeshRenderer& FrameDriver::chunks() {
    LandscapeRenderer& r = renderer ? *renderer : scene().getRenderer();
    return *dynamic_cast<ChunkMeshRenderer*>(r.getVoxelRenderer());
}

void FrameDriver::advanceClock(uint32_t ms) { clockJumpMs += ms; }

FrameSample FrameDriver::frame(const KeyFlags& keys) {
    const Wall::time_point start = Wall::now();
    deliverKeys(keys, 0, lastFrameMs);
    deliverMouse(0, 0, 0, MouseButtons{}, lastFrameMs);
    platform.renderFrame(lastFrameMs);
    FrameSample sample;
    sample.ms = elapsedMs(start, Wall::now());
    sample.counts = chunks().getChunkPassCounts();
    // The next frame moves by this one's length, as in the game's loop.
    const double rounded = sample.ms + 0.5;
    // With the half added, 16.6 ms becomes 17 and 0.3 ms becomes 0. The cap is tested before the
    // cast.
    lastFrameMs = rounded >= MAX_FRAME_MS ? MAX_FRAME_MS : static_cast<uint32_t>(rounded);
    return sample;
}

bool FrameDriver::allInReachBuilt() {
    ChunkMeshRenderer& c = chunks();
    Camera& camera = scene().getCamera();
    const Vec3 eye = camera.getPosition();
    int32_t ci, cj;
    ChunkMeshRenderer::cameraChunk(eye, ci, cj);
    for (int32_t i = 0; i < CHUNK_GRID; ++i)
        for (int32_t j = 0; j < CHUNK_GRID; ++j) {
            if (!c.isWithinReach(i, j, ci, cj)) continue;
            const ChunkMesh* mesh = c.chunkAt(i, j);
            if (!mesh) return false;
            // Sections appear only while their chunk is drawn: unseen chunks keep none.
            const BoundingBox& b = mesh->getBounds();
            // An eye inside the chunk's box counts as seeing it, without asking the frustum.
            const bool inside = eye.x >= b.min.x && eye.x <= b.max.x && eye.y >= b.min.y && eye.y <= b.max.y &&
                                eye.z >= b.min.z && eye.z <= b.max.z;
            if (!inside && !camera.getFrustum()->isBoxVisible(b)) continue;
            for (int s = 0; s < SECTIONS_PER_CHUNK; ++s)
                if (!mesh->hasSection(s)) return false;
        }
    return true;
}

}  // namespace kw
