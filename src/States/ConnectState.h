// Joining a server: "Connect client to " and the address, then the world's
// download with its share shown, then play. An attempt that ends (nobody
// answers, the server refuses) says why and goes back to the main menu;
// Escape gives the join up and goes back there too.
#pragma once

#include <memory>
#include <string>

#include "Core/GameSettings.h"
#include "Framework/Camera.h"
#include "Framework/State.h"

namespace kw {

class FontSpriteCache;
class NetClient;
class StateManager;

class ConnectState : public State {
public:
    // address: "HOST" or "HOST:PORT".
    ConnectState(StateManager* manager, const std::string& address, const GameSettings& settings);
    ~ConnectState() override;

    void hook() override {}
    void handleKeys(const KeyFlags& keys, int32_t, uint32_t) override;
    void handleMouse(int32_t, int32_t, int32_t, const MouseButtons&, uint32_t) override {}
    void handlePress(int32_t, int32_t, uint32_t) override {}
    void handleRelease() override {}
    void tick(uint32_t frameMs) override;
    void resized() override;

private:
    void backToMenu(const std::string& why);

    StateManager* manager;
    GameSettings settings;
    std::string address;
    std::unique_ptr<NetClient> client;
    std::unique_ptr<FontSpriteCache> text;
    OrthoCamera orthoCamera;
    // Escape acts on the frame it goes down.
    bool escapeWasDown = true;
};

}  // namespace kw
