/*
 * Runs the benchmark's scripted scenes on a FrameDriver and returns one SceneFrames for each. A
 * run starts its scene, keeps the first frame's time apart, prepares what it needs, then calls
 * driver.frame() and records each sample until a time limit or a condition ends the loop.
 * Processor time is the difference of two readings around that loop, so the build before it is not
 * counted. The note is composed before endScene, while the scene's camera, chunks and clocks can
 * still be asked.
 */
#include "FrameScenes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "FrameDriver.h"
#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Rendering/ChunkMeshRenderer.h"
#include "States/LandscapeScene.h"
#include "States/TimelapseScene.h"
#include "States/TimelapseView.h"
#include "World/DayClock.h"
#include "World/EditJournal.h"
#include "World/Terrain.h"
#include "World/TimelapseClock.h"
#include "World/WorldJournal.h"
#include "World/WorldSimulation.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

using Wall = std::chrono::steady_clock;

// Above the highest block (the world is 64 high), below the ceiling of the eye.
constexpr float FLIGHT_Y = 66.5f;
// Far enough from the far edge that the view ahead stays inside the world
// for the whole flight.
const Vec3 FLIGHT_FROM(128.5f, FLIGHT_Y, 40.5f);
// A quarter day in: the cycle's level is then 0.7, well past one repaint step.
constexpr uint32_t DUSK_ELAPSED_MS = DAY_LENGTH_MS / 4;

void record(SceneFrames& scene, const FrameSample& f) {
    scene.add(f.ms, f.counts.vertices, f.counts.drawCalls, f.counts.sectionsBuilt, f.counts.walkMs,
              f.counts.occluderMs);
}

// The frames a scene ran until everything in reach was built.
struct Filling {
    int frames = 0;
    double worstMs = 0.0;
};

// Frames until everything in reach is built; false when the cap ran out first.
bool waitForBuild(FrameDriver& driver, const SceneLengths& lengths, Filling* filling = nullptr) {
    const Wall::time_point start = Wall::now();
    while (!driver.allInReachBuilt()) {
        if (elapsedMs(start, Wall::now()) > lengths.buildCapSeconds * 1000.0) return false;
        const FrameSample f = driver.frame();
        if (filling) {
            ++filling->frames;
            filling->worstMs = std::max(filling->worstMs, f.ms);
        }
    }
    return true;
}

// The fill frames appear only in this text; they never enter the scene's measured frames.
void noteBuild(SceneFrames& scene, bool built, double buildMs, int chunks, const Filling& filling) {
    char text[200];
    std::snprintf(text, sizeof text, "%s in reach after %.1f s: %d chunks, %d frames filling, worst %.1f ms",
                  built ? "all built" : "NOT all built", buildMs / 1000.0, chunks, filling.frames, filling.worstMs);
    scene.note = text;
}

// Slot 1: the flat world with every change applied, and the journal of them.
void writeTimelapseWorld() {
    auto terrain = std::make_unique<Terrain>(TERRAIN_FLAT, 1);
    std::vector<JournalRecord> records;
    for (int32_t i = 0; i < TIMELAPSE_BENCH_CHANGES; ++i) {
        JournalRecord r;
        r.timeMs = 1767225600000 + uint64_t(i) * 100;
        r.player = "Ada";
        r.x = static_cast<uint8_t>(96 + i % 64);
        r.z = static_cast<uint8_t>(96 + i / 64 % 64);
        r.y = static_cast<uint8_t>(2 + i / 4096);
        // Must be read before setBlock overwrites the cell, or the record would hold the new block
        // twice.
        r.before = terrain->getBlock(r.x, r.y, r.z);
        r.after = static_cast<uint8_t>(1 + i % 7);
        terrain->setBlock(r.x, r.y, r.z, r.after);
        records.push_back(r);
    }
    terrain->saveBlocks(worldFileName(1));
    // The journal's name is derived from the world file's, so the two must be written for the same
    // slot.
    JournalWriter(journalFileName(worldFileName(1))).rewrite(records);
}

}  // namespace

// In the struct's order: standing, flight, dusk cap, build cap. The time-lapse has no length of
// its own and borrows the dusk cap.
SceneLengths sceneLengths(bool quick) {
    if (quick) return SceneLengths{1.0, 2.0, 2.0, 120.0};
    return SceneLengths{10.0, 20.0, 600.0, 300.0};
}

SceneFrames runStanding(FrameDriver& driver, const SceneLengths& lengths) {
    SceneFrames scene;
    scene.name = "standing";
    scene.firstFrameMs = driver.startScene();
    const Wall::time_point built = Wall::now();
    // Only this scene collects the fill's frame count and worst time; the flight and dusk pass no
    // Filling.
    Filling filling;
    const bool ok = waitForBuild(driver, lengths, &filling);
    noteBuild(scene, ok, elapsedMs(built, Wall::now()), driver.chunks().chunkCount(), filling);
    const Wall::time_point start = Wall::now();
    const double cpuStart = processCpuMs();
    // The test comes after the frame, so at least one frame is recorded however short the length
    // is.
    do {
        record(scene, driver.frame());
    } while (elapsedMs(start, Wall::now()) < lengths.standingSeconds * 1000.0);
    scene.cpuMs = processCpuMs() - cpuStart;
    // This is the process's peak, which cannot fall, so a later scene's figure includes what
    // earlier scenes reached.
    scene.peakKb = peakResidentKb();
    driver.endScene();
    return scene;
}

SceneFrames runFlight(FrameDriver& driver, const SceneLengths& lengths) {
    SceneFrames scene;
    scene.name = "flight";
    scene.firstFrameMs = driver.startScene();
    Camera& camera = driver.scene().getCamera();
    // The player moves before the wait, so that the chunks waited for are those around the
    // flight's start. The first frame's time was already taken at the scene's own starting place.
    driver.scene().placePlayer(FLIGHT_FROM);
    const Wall::time_point built = Wall::now();
    const bool ok = waitForBuild(driver, lengths);
    const double buildMs = elapsedMs(built, Wall::now());
    // Taken before the first measured frame, so the note shows how far the flight went and how the
    // chunk count changed.
    const float fromZ = camera.getPosition().z;
    const int fromChunks = driver.chunks().chunkCount();
    // The forward key is held in every measured frame; the scene's own movement code does the
    // flying.
    KeyFlags forward;
    forward.w = 1;
    const Wall::time_point start = Wall::now();
    const double cpuStart = processCpuMs();
    do {
        record(scene, driver.frame(forward));
    } while (elapsedMs(start, Wall::now()) < lengths.flightSeconds * 1000.0);
    scene.cpuMs = processCpuMs() - cpuStart;
    scene.peakKb = peakResidentKb();
    char text[160];
    std::snprintf(text, sizeof text, "%s after %.1f s, then z %.1f -> %.1f, chunks %d -> %d",
                  ok ? "all built" : "NOT all built", buildMs / 1000.0, fromZ, camera.getPosition().z, fromChunks,
                  driver.chunks().chunkCount());
    scene.note = text;
    driver.endScene();
    return scene;
}

SceneFrames runTimelapse(FrameDriver& driver, const SceneLengths& lengths) {
    SceneFrames scene;
    scene.name = "timelapse";
    // The files must exist before startTimelapse is given the world file's name.
    writeTimelapseWorld();
    scene.firstFrameMs = driver.startTimelapse(worldFileName(1), TIMELAPSE_MAX_SPEED);
    // The cast is unchecked and holds only because startTimelapse has just made the driver's
    // state.
    auto& lapse = static_cast<TimelapseScene&>(driver.state());
    const TimelapseClock& clock = lapse.getView().getClock();
    const Wall::time_point start = Wall::now();
    const double cpuStart = processCpuMs();
    do {
        // There is no wait for the build here, so chunk building falls into the measured frames.
        // The changes span 99999 x 100 ms, about 10,000 s, which at 1000x plays in about 10 s; the
        // quick run's 2 s cap therefore ends it early, and the note tells how many changes were
        // due.
        record(scene, driver.frame());
    } while (!clock.finished() && elapsedMs(start, Wall::now()) < lengths.duskCapSeconds * 1000.0);
    scene.cpuMs = processCpuMs() - cpuStart;
    scene.peakKb = peakResidentKb();
    char text[200];
    std::snprintf(text, sizeof text, "%zu of %zu changes at %dx in %.1f s", clock.due(), clock.size(), lapse.getSpeed(),
                  elapsedMs(start, Wall::now()) / 1000.0);
    scene.note = text;
    driver.endScene();
    return scene;
}

SceneFrames runDusk(FrameDriver& driver, const SceneLengths& lengths) {
    SceneFrames scene;
    scene.name = "dusk";
    scene.firstFrameMs = driver.startScene();
    const bool ok = waitForBuild(driver, lengths);
    // The build has already used up part of the quarter day, so the clock is advanced only by the
    // remainder; if the build took longer than that, it is left alone.
    const uint32_t sinceStart = ticks() - driver.sceneStartTicks();
    if (sinceStart < DUSK_ELAPSED_MS) driver.advanceClock(DUSK_ELAPSED_MS - sinceStart);
    DayClock& day = driver.scene().getWorld().getDayClock();
    // The level to compare against, read before the first measured frame.
    const float before = day.level();
    const int chunks = driver.chunks().chunkCount();
    const Wall::time_point start = Wall::now();
    const double cpuStart = processCpuMs();
    bool relit = false;
    do {
        record(scene, driver.frame());
        // One fall is measured: the cycle stops at the new level, or a later
        // step would queue every chunk again before this relight ends.
        if (day.level() != before) day.setCycling(false);
        // An empty queue alone proves nothing, as it is also empty before the daylight falls; the
        // level must have changed too.
        relit = day.level() != before && driver.chunks().relightQueueLength() == 0;
    } while (!relit && elapsedMs(start, Wall::now()) < lengths.duskCapSeconds * 1000.0);
    scene.cpuMs = processCpuMs() - cpuStart;
    scene.peakKb = peakResidentKb();
    char text[200];
    std::snprintf(text, sizeof text, "%sdaylight %.2f -> %.2f, %s of %d chunks in %.1f s", ok ? "" : "(NOT all built) ",
                  before, day.level(), relit ? "relight" : "part of the relight", chunks,
                  elapsedMs(start, Wall::now()) / 1000.0);
    scene.note = text;
    driver.endScene();
    return scene;
}

}  // namespace kw
