// Builds the game's states. A state that hands over to another asks here,
// so no state includes another state's header to build it. Each returns a
// state ready for StateManager::setState; the menus change the manager's
// settings, and the worlds and the connection are played with a copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/GameSettings.h"
#include "States/JoinRequest.h"
#include "States/Menu/MenuMode.h"

namespace kw {

class NetClient;
class State;
class StateManager;

// The state the program starts in: the splash screen.
std::unique_ptr<State> makeFirstState(StateManager* manager);
// The menus; a notice that is not empty shows on the main screen (why play ended).
std::unique_ptr<State> makeMenu(StateManager* manager, MenuMode mode, const std::string& notice = "");
// A new world of the terrain source generated from seed, hosted when server.
std::unique_ptr<State> makeNewWorld(StateManager* manager, int32_t seed, int32_t source, bool server);
// The saved world of the slot file "World%d.dump".
std::unique_ptr<State> makeSavedWorld(StateManager* manager, const std::string& fileName, bool server);
// The time-lapse of the saved world of the slot file (its journal's changes).
std::unique_ptr<State> makeTimelapse(StateManager* manager, const std::string& fileName);
// Joining a server.
std::unique_ptr<State> makeConnecting(StateManager* manager, const JoinRequest& join);
// The menus with the Join screen open over the main screen, after a join
// that ended before play: the reason shows there.
std::unique_ptr<State> makeJoinMenu(StateManager* manager, const JoinRefusal& refusal);
// Play in a server's world: client has joined and downloaded it.
std::unique_ptr<State> makeJoinedWorld(StateManager* manager, std::unique_ptr<NetClient> client,
                                       const GameSettings& settings);

}  // namespace kw
