// The time-lapse of a saved world in the game (Load World's Time-lapse):
// the world as it stood at its journal's first record, its changes applied
// forward at 1x to 1000x real time (+ and -), Space to pause, and a line
// at the top with the date and time shown and the player of the change at
// hand. The view flies freely as in play, with no digging or putting; c
// switches to the camera that circles the changes and back. Escape leaves
// for the menu. Nothing of the world is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/GameSettings.h"
#include "Framework/State.h"
#include "World/PlayerBody.h"

namespace kw {

class PlayerControl;
class StateManager;
class TimelapseView;

// What one typed character does in a time-lapse.
enum class TimelapseKey { None, Faster, Slower, Pause, Circle };
TimelapseKey timelapseKey(char typed);

class TimelapseScene : public State {
public:
    TimelapseScene(const std::string& slotFileName, StateManager* manager, const GameSettings& settings);
    ~TimelapseScene() override;

    void hook() override {}
    void handleKeys(const KeyFlags& keys, int32_t modifiers, uint32_t frameMs) override;
    void handleMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& buttons, uint32_t frameMs) override;
    void handlePress(int32_t, int32_t, uint32_t) override {}
    void handleRelease() override {}
    void handleText(const std::string& typed, const std::vector<EditKey>& edits) override;
    void tick(uint32_t frameMs) override;
    void resized() override;

    int32_t getSpeed() const { return speed; }
    bool isPaused() const { return paused; }
    bool isCircling() const { return circling; }
    TimelapseView& getView() { return *view; }

private:
    StateManager* manager;
    std::unique_ptr<TimelapseView> view;
    PlayerBody body;
    std::unique_ptr<PlayerControl> movement;
    int32_t speed = 1;
    bool paused = false;
    bool circling = false;
    uint32_t circledMs = 0;
    bool escapeWasDown = true;  // the Escape that opened nothing here must be let go first
};

}  // namespace kw
