// Everything the menu does to the window and the program beyond its own
// sprite batches: the 2D set-up, the texture pack, drawing, the calendar
// clock and entering a world. The game implements it (GameMenuPlatform);
// tests plug in a recorder so the menu runs without a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Network/LanFinder.h"
#include "States/JoinRequest.h"

namespace kw {

class OrthoCamera;
class SpriteCache;
struct Sprite;

class IMenuPlatform {
public:
    virtual ~IMenuPlatform() = default;
    // Clear colour black, the camera's matrices loaded, blending on, the pointer freed.
    virtual void beginMenu(const OrthoCamera& camera) = 0;
    // Loads the pack; a pack file that cannot be loaded ends the program.
    virtual void selectTexturePack(int32_t selection) = 0;
    // Calendar time in seconds (world seeds, the slogan's seed).
    virtual uint32_t calendarSeconds() = 0;
    // Clears colour and depth, then draws the batch.
    virtual void drawScreen(SpriteCache& batch) = 0;
    // Draws a batch without clearing, optionally moved, turned about z and scaled.
    virtual void drawOverlay(SpriteCache& batch, float x, float y, float degrees, float scale) = 0;
    // A screen over the play view: the camera's matrices loaded, blending on,
    // fog and depth test off; endOverlay puts play's state back.
    virtual void beginOverlay(const OrthoCamera& camera) = 0;
    virtual void endOverlay() = 0;
    // A frame around the button the keys highlight.
    virtual void drawHighlight(const Sprite& button) = 0;
    // Both switch blending off, take the grab when asked, build the scene and
    // make it current: the menu is gone when they return, and the caller
    // must return at once.
    virtual void enterNewWorld(int32_t seed, int32_t source, bool server, bool grab) = 0;
    virtual void enterSavedWorld(const std::string& fileName, bool server) = 0;
    // The time-lapse of the saved world: nothing of it is written.
    virtual void enterTimelapse(const std::string& fileName) = 0;
    // Connects to the server of the join and plays there once its world has come.
    virtual void enterServer(const JoinRequest& join) = 0;
    // The servers on the local network that answered lately (LanFinder):
    // the search begins with the first call, asks again every two seconds
    // while the calls go on, and ends with stopFindingServers.
    virtual std::vector<LanServer> findServers() = 0;
    virtual void stopFindingServers() = 0;
};

}  // namespace kw
