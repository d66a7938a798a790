// Owns the one current state and replaces it, and the player's settings
// that the states hand on. The new state is fully built before setState
// deletes the old one.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "Core/GameSettings.h"
#include "Framework/KeyBindings.h"
#include "Framework/State.h"

namespace kw {

template <typename T>
class Singleton {
public:
    virtual ~Singleton() { instance = nullptr; }
    // Created with new on the first call; main deletes it after the loop.
    static T* getInstance() {
        if (!instance) instance = new T();
        return instance;
    }

protected:
    Singleton() = default;

private:
    static inline T* instance = nullptr;
};

class StateManager : public Singleton<StateManager> {
public:
    StateManager();
    ~StateManager() override;
    // The current state, if any, is deleted at once; then state becomes current
    // (null leaves none).
    void setState(std::unique_ptr<State> state);
    State* getState() const { return currentState.get(); }
    // The settings of this run: the menus read them from their files and
    // change them; a world is played with a copy.
    GameSettings& getSettings() { return settings; }
    // Which key does what in play: the frame and the scene read them each
    // frame, the Keys screen changes them.
    KeyBindings& getKeyBindings() { return bindings; }
    // A line for the main menu when it first opens (a refused name); taking it empties it.
    void setStartNotice(std::string text) { startNotice = std::move(text); }
    std::string takeStartNotice() { return std::exchange(startNotice, std::string()); }

private:
    std::unique_ptr<State> currentState;
    GameSettings settings;
    KeyBindings bindings = KeyBindings::defaults();
    std::string startNotice;
};

}  // namespace kw
