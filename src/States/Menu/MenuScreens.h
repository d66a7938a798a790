// The menu's screens, each made in its own file (MainScreen.cpp and so on).
// A new screen adds its id and its maker here.
#pragma once

#include <memory>
#include <optional>

#include "States/JoinRequest.h"
#include "States/Menu/MenuMode.h"

namespace kw {

class MenuScreen;

// Which screen shows.
enum class MenuScreenId {
    Main,
    Terrain,
    Worlds,
    Settings,
    Memory,
    TexturePack,
    Controls,
    ConfirmDelete,
    Pause,
    Join,
    Keys
};

std::unique_ptr<MenuScreen> makeMainScreen(MenuMode mode);
std::unique_ptr<MenuScreen> makeTerrainScreen();
std::unique_ptr<MenuScreen> makeWorldsScreen();
std::unique_ptr<MenuScreen> makeSettingsScreen();
// Shown before every world is entered; the purpose is in the choices.
std::unique_ptr<MenuScreen> makeMemoryScreen();
std::unique_ptr<MenuScreen> makeTexturePackScreen();
std::unique_ptr<MenuScreen> makeControlsScreen();
// Every action of play with its keys; a row's press waits for the key it gets.
std::unique_ptr<MenuScreen> makeKeysScreen();
// Asks before the selected world is deleted: Delete or Keep.
std::unique_ptr<MenuScreen> makeConfirmDeleteScreen();
// Over the play view: Resume, Leave world, Quit game.
std::unique_ptr<MenuScreen> makePauseScreen();
// Connect's screen: the address, name and password, and the servers to choose
// from. After a refusal it opens again with the join that was tried and why.
std::unique_ptr<MenuScreen> makeJoinScreen(const std::optional<JoinRefusal>& refusal = std::nullopt);

}  // namespace kw
