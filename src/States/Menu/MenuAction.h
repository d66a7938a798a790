// What a menu button does, and the name its sprite carries in the screen
// batch. Hit testing returns the name, and tests press buttons by it, so
// the names stay as they are; this one table turns them into actions.
#pragma once

#include <string>

namespace kw {

enum class MenuAction {
    None,  // a press on no button
    // Main screen.
    NewWorld,
    NewWorldServer,
    LoadWorld,
    Settings,
    Quit,
    Connect,
    // Terrain screen.
    PerlinNoise,
    Random,
    Flat,
    Sphere,
    Pyramid,
    // Worlds screen.
    PreviousWorld,
    NextWorld,
    LoadSelectedWorld,
    LoadSelectedWorldServer,
    DeleteSelectedWorld,
    TimelapseSelectedWorld,
    BackToMain,
    // Settings screen.
    VeryLow,
    Low,
    Medium,
    High,
    VeryHigh,
    Night,
    Animals,
    Sound,
    TexturePacks,
    Controls,
    // Controls screen.
    Sensitivity,
    InvertLook,
    FieldOfView,
    // Memory screen.
    Conservative,
    Performance,
    // Texture pack screen.
    Classic,
    Space,
    HighDefinition,
    // The terrain, settings and memory screens' way back.
    Back,
    // The question before a world is deleted.
    ConfirmDelete,
    KeepWorld,
    // The pause screen over play.
    Resume,
    LeaveWorld,
    QuitGame,
    // The Join screen: its three fields (a press gives one the focus) and Join.
    JoinAddress,
    JoinName,
    JoinPassword,
    Join,
    // The settings screen's way to the keys.
    KeysScreen,
    // Keys screen: the rows of the page showing, and the next page.
    KeyRow0,
    KeyRow1,
    KeyRow2,
    KeyRow3,
    KeyRow4,
    KeyRow5,
    KeyRow6,
    KeyRow7,
    KeyRow8,
    KeyRow9,
    MoreKeys,
    // The settings screen's language and GUI scale.
    Language,
    GuiScale,
};

// The sprite name of an action; "" for None.
const char* menuActionName(MenuAction action);
// The action whose sprite has this name; None for "" and any other name.
MenuAction menuActionNamed(const std::string& name);

}  // namespace kw
