// The menu's window and program side in the running game: GL through the
// Framework's 2D helpers, the texture map, the calendar clock, and the
// landscape scene that replaces the menu.
#pragma once

#include <memory>
#include <vector>

#include "States/Menu/IMenuPlatform.h"

namespace kw {

class StateManager;

class GameMenuPlatform : public IMenuPlatform {
public:
    // manager may be null where nothing is entered (the pause screen).
    explicit GameMenuPlatform(StateManager* manager) : manager(manager) {}
    ~GameMenuPlatform() override = default;
    void beginMenu(const OrthoCamera& camera) override;
    void selectTexturePack(int32_t selection) override;
    uint32_t calendarSeconds() override;
    void drawScreen(SpriteCache& batch) override;
    void drawOverlay(SpriteCache& batch, float x, float y, float degrees, float scale) override;
    void beginOverlay(const OrthoCamera& camera) override;
    void endOverlay() override;
    void drawHighlight(const Sprite& button) override;
    void enterNewWorld(int32_t seed, int32_t source, bool server, bool grab) override;
    void enterSavedWorld(const std::string& fileName, bool server) override;
    void enterTimelapse(const std::string& fileName) override;
    void enterServer(const JoinRequest& join) override;
    std::vector<LanServer> findServers() override;
    void stopFindingServers() override { finder.reset(); }

private:
    StateManager* manager;
    std::unique_ptr<LanFinder> finder;
};

}  // namespace kw
