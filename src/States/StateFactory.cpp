/*
 * Keeps the choice of concrete state class in one place and gives the caller sole ownership of
 * what it builds. Playable worlds share LandscapeScene and differ in what they are made from: a
 * seed and source, a slot file or a network link. Nothing here switches states; the caller passes
 * the result on.
 */
#include "States/StateFactory.h"

#include <utility>

#include "Framework/StateManager.h"
#include "Network/NetClient.h"
#include "Network/NetworkWorldLink.h"
#include "States/ConnectState.h"
#include "States/LandscapeScene.h"
#include "States/Menu/MenuScreens.h"
#include "States/MenuState.h"
#include "States/SplashState.h"
#include "States/TimelapseScene.h"

namespace kw {

std::unique_ptr<State> makeFirstState(StateManager* manager) { return std::make_unique<SplashState>(manager); }

std::unique_ptr<State> makeMenu(StateManager* manager, MenuMode mode, const std::string& notice) {
    auto menu = std::make_unique<MenuState>(manager, mode);
    // An empty notice leaves the menu as it was built, as the default argument does.
    if (!notice.empty()) menu->showPlayEnded(notice);
    return menu;
}

std::unique_ptr<State> makeNewWorld(StateManager* manager, int32_t seed, int32_t source, bool server) {
    return std::make_unique<LandscapeScene>(seed, manager, source, server, manager->getSettings());
}

std::unique_ptr<State> makeSavedWorld(StateManager* manager, const std::string& fileName, bool server) {
    return std::make_unique<LandscapeScene>(fileName, manager, server, manager->getSettings());
}

std::unique_ptr<State> makeTimelapse(StateManager* manager, const std::string& fileName) {
    return std::make_unique<TimelapseScene>(fileName, manager, manager->getSettings());
}

std::unique_ptr<State> makeConnecting(StateManager* manager, const JoinRequest& join) {
    return std::make_unique<ConnectState>(manager, join, manager->getSettings());
}

std::unique_ptr<State> makeJoinMenu(StateManager* manager, const JoinRefusal& refusal) {
    auto menu = std::make_unique<MenuState>(manager, MenuMode::Default);
    // The menu is built as usual first and the Join screen goes on top.
    menu->pushScreen(makeJoinScreen(refusal));
    return menu;
}

std::unique_ptr<State> makeJoinedWorld(StateManager* manager, std::unique_ptr<NetClient> client,
                                       const GameSettings& settings) {
    // Ownership of the connection passes from client to the link and from there to the scene, so
    // the caller's pointer is empty afterwards. The settings are the caller's, not read from the
    // manager.
    return std::make_unique<LandscapeScene>(std::make_unique<NetworkWorldLink>(std::move(client)), manager, settings);
}

}  // namespace kw
