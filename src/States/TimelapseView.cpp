/*
 * Replays a saved world's journal into a private terrain and draws it. Construction loads the
 * world, undoes the journal's changes and derives the clock and the orbit from those same changes.
 * After that the clock says how many changes are due, apply carries them out in order, and the
 * renderer, as the terrain's observer, hears of them. The camera is set from outside, by circle or
 * through getCamera, and draw uses it as it stands.
 */
#include "States/TimelapseView.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "Core/TimelapseLine.h"
#include "Framework/AppGlobals.h"
#include "Framework/FrameClear.h"
#include "Framework/SpriteBatch.h"
#include "Managers/CartView.h"
#include "Rendering/ChunkMeshRenderer.h"
#include "Rendering/LandscapeRenderer.h"
#include "World/MovementWorld.h"
#include "World/RailManager.h"
#include "World/Terrain.h"
#include "World/TimelapseHistory.h"
#include "World/WorldJournal.h"

namespace kw {

namespace {

constexpr float DEGREES = 3.1415927f / 180.0f;

std::vector<uint64_t> timesOf(const std::vector<JournalRecord>& changes) {
    std::vector<uint64_t> out;
    out.reserve(changes.size());
    for (const JournalRecord& r : changes) out.push_back(r.timeMs);
    return out;
}

// The narrower half of the view's opening: the height's, unless the window is taller than wide.
float narrowerHalfAngle(float fov, float aspect) {
    // A half angle of 45 degrees at an aspect of 0.5 gives atan(0.5), about 26.6 degrees; at an
    // aspect of 2 the 45 stays. The orbit is fitted to the smaller one.
    const float vertical = fov * DEGREES;
    return std::min(vertical, std::atan(std::tan(vertical) * aspect));
}

// A terrain that holds the slot's world at its journal's first record; the changes come with it.
std::unique_ptr<Terrain> rewoundWorld(const std::string& slotFileName, std::vector<JournalRecord>& changes) {
    auto terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
    loadSavedWorld(slotFileName, *terrain);
    changes = timelapseChanges(readJournalFile(journalFileName(slotFileName)));
    // Rewinding starts from the saved end state, so the world must be loaded first.
    rewindChanges(*terrain, changes);
    return terrain;
}

}  // namespace

std::string timelapseLineAt(uint64_t timeMs, const std::string& player, int32_t speed, bool paused) {
    // Whole seconds: 1999 ms counts as second 1.
    const auto seconds = static_cast<std::time_t>(timeMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return timelapseLine(local, player, speed, paused);
}

TimelapseView::TimelapseView(const std::string& slotFileName, const ViewSettings& view, float fov)
    : terrain(rewoundWorld(slotFileName, changes)),
      rails(std::make_unique<RailManager>(terrain.get())),
      movementWorld(std::make_unique<MovementWorld>(terrain.get(), rails.get())),
      clock(timesOf(changes)),
      orbit(orbitAround(changes, narrowerHalfAngle(fov, static_cast<float>(scrW) / static_cast<float>(scrH)))),
      camera(fov, Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)),
      font(std::make_unique<FontSpriteCache>(false)) {
    // The camera was built at the origin; this gives it a real place before the renderer or a
    // caller uses it.
    circle(0);
    renderer = std::make_unique<LandscapeRenderer>(terrain.get(), rails.get(), &camera, nullptr, view);
    // Registered only after the rewinding, so the renderer hears of the replayed changes alone.
    terrain->addObserver(renderer.get());
    cartView = std::make_unique<CartView>(rails.get());
    setClearColour(0.6289f, 0.6953f, 0.9f, 1.0f);
}

// The terrain, declared first, outlives its observer the renderer.
TimelapseView::~TimelapseView() = default;

void TimelapseView::apply(size_t upTo) {
    // upTo is a count, not an index: with 3 applied, 5 applies changes 3 and 4. A count already
    // reached does nothing, so changes are neither repeated nor taken back.
    for (; applied < upTo; ++applied) {
        const JournalRecord& r = changes[applied];
        applyChange(*terrain, r);
        // A cart record also has to reach the rails, from which cartView draws.
        if (r.kind == JournalKind::Cart) rails->placeCart(BlockPos(r.x, r.y, r.z));
        player = r.player;
    }
}

void TimelapseView::advance(double lapseMs, double speed) { apply(clock.advance(lapseMs, speed)); }

void TimelapseView::finish() { apply(clock.finish()); }

void TimelapseView::circle(uint32_t elapsedMs) { camera.lookAt(orbitEye(orbit, elapsedMs), orbit.centre); }

void TimelapseView::draw(const std::string& line) {
    clearFrame();
    camera.updateView();
    loadMatrices(camera);
    renderer->draw(1.0f);
    cartView->draw(1.0f);
    // Fog and the depth test would affect the flat text, so they are off for the line and back on
    // for the next frame's world.
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    loadMatrices(orthoCamera);
    glEnable(GL_BLEND);
    // Without this the lines of earlier frames would pile up.
    font->clear();
    font->addText(10, scrH - 20, line, 1.0f, false);
    font->draw();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
}

bool TimelapseView::sectionsPending() const {
    const auto* chunks = dynamic_cast<const ChunkMeshRenderer*>(renderer->getVoxelRenderer());
    // A draw that used its full allowance may have left more. If it had just finished, the answer
    // is still true and costs one more draw. Another kind of voxel renderer gives a null cast and
    // so false.
    return chunks && chunks->getChunkPassCounts().sectionsBuilt >= LAZY_BUILDS_PER_FRAME;
}

}  // namespace kw
