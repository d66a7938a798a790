// Joining a server: "Connect client to " and the address, the server's name
// once it greeted, then the world's download with its share shown, then
// play. An attempt that ends (nobody answers, the server refuses) says why
// and goes back to the Join screen with the join that was tried; Escape
// gives the join up and goes back there too.
#pragma once

#include <memory>
#include <string>

#include "Core/GameSettings.h"
#include "Framework/Camera.h"
#include "Framework/State.h"
#include "States/JoinRequest.h"

namespace kw {

class FontSpriteCache;
class NetClient;
class StateManager;

class ConnectState : public State {
public:
    ConnectState(StateManager* manager, const JoinRequest& join, const GameSettings& settings);
    ~ConnectState() override;

    void hook() override {}
    void handleKeys(const KeyFlags& keys, int32_t, uint32_t) override;
    void handleMouse(int32_t, int32_t, int32_t, const MouseButtons&, uint32_t) override {}
    void handlePress(int32_t, int32_t, uint32_t) override {}
    void handleRelease() override {}
    void tick(uint32_t frameMs) override;
    void resized() override;

private:
    void backToJoin(const std::string& why);

    StateManager* manager;
    GameSettings settings;
    JoinRequest join;
    std::string address;  // HOST:PORT
    std::unique_ptr<NetClient> client;
    std::unique_ptr<FontSpriteCache> text;
    OrthoCamera orthoCamera;
    // Escape acts on the frame it goes down.
    bool escapeWasDown = true;
};

}  // namespace kw
