// What the time-lapse in the game and its recording share: the slot's
// saved world taken back to its journal's first record (TimelapseHistory),
// the clock that applies the changes (TimelapseClock), the circling camera
// (TimelapseOrbit), and the drawing of the world, the cart and the line at
// the top. It owns a terrain of its own that nothing observes but its
// renderer, and writes no file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/ViewDistance.h"
#include "Framework/Camera.h"
#include "World/EditJournal.h"
#include "World/TimelapseClock.h"
#include "World/TimelapseOrbit.h"

namespace kw {

class CartView;
class FontSpriteCache;
class LandscapeRenderer;
class MovementWorld;
class RailManager;
class Terrain;

class TimelapseView {
public:
    // fov as Camera takes it (degrees, half the view's height).
    TimelapseView(const std::string& slotFileName, const ViewSettings& view, float fov);
    ~TimelapseView();
    TimelapseView(const TimelapseView&) = delete;
    TimelapseView& operator=(const TimelapseView&) = delete;

    bool hasChanges() const { return !changes.empty(); }
    // Moves on by lapseMs of the time-lapse at speed; the changes due are applied.
    void advance(double lapseMs, double speed);
    // Every change applied.
    void finish();
    // The camera on the circle, elapsedMs into it, looking at the centre.
    void circle(uint32_t elapsedMs);
    // The world, the cart and the line; the buffer swap is the caller's.
    void draw(const std::string& line);
    // Whether the last draw left sections of changed chunks to later frames.
    bool sectionsPending() const;

    Camera& getCamera() { return camera; }
    LandscapeRenderer& getRenderer() { return *renderer; }
    MovementWorld& getMovementWorld() { return *movementWorld; }
    const TimelapseClock& getClock() const { return clock; }
    // Who made the last change applied; empty for the world's own.
    const std::string& lastPlayer() const { return player; }

private:
    void apply(size_t upTo);

    // Filled while the terrain is made, so declared before it.
    std::vector<JournalRecord> changes;
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<RailManager> rails;
    std::unique_ptr<MovementWorld> movementWorld;
    TimelapseClock clock;
    TimelapseOrbit orbit;
    Camera camera;
    std::unique_ptr<LandscapeRenderer> renderer;
    std::unique_ptr<CartView> cartView;
    std::unique_ptr<FontSpriteCache> font;
    OrthoCamera orthoCamera;
    size_t applied = 0;
    std::string player;
};

// The line's date and time in the player's time zone.
std::string timelapseLineAt(uint64_t timeMs, const std::string& player, int32_t speed, bool paused);

}  // namespace kw
