/*
 * Turns menu actions into sprite names and back, through one table that both lookups search from
 * the top. A button's sprite is added under the name of its action, and a name that comes back
 * from a hit test leads to the action again. For that round trip every action needs its own name,
 * and an action without a line in the table would give a button that can't be told from no button.
 */
#include "States/Menu/MenuAction.h"

namespace kw {

namespace {

struct NamedAction {
    MenuAction action;
    const char* name;
};

// Lines may stand in any order, since both lookups compare and don't index. None is left out on
// purpose: it falls through to "", and "" falls through to None. Some names differ from their
// action, such as "texmap" for TexturePacks and "hidef" for HighDefinition, so a name can't be
// derived from the enum.
const NamedAction ACTION_NAMES[] = {
    {MenuAction::NewWorld, "newWorld"},
    {MenuAction::NewWorldServer, "newWorldServer"},
    {MenuAction::LoadWorld, "loadWorld"},
    {MenuAction::Settings, "settings"},
    {MenuAction::Quit, "quit"},
    {MenuAction::Connect, "connect"},
    {MenuAction::PerlinNoise, "perlinNoise"},
    {MenuAction::Random, "random"},
    {MenuAction::Flat, "flat"},
    {MenuAction::Sphere, "sphere"},
    {MenuAction::Pyramid, "pyramid"},
    {MenuAction::PreviousWorld, "previousWorld"},
    {MenuAction::NextWorld, "nextWorld"},
    {MenuAction::LoadSelectedWorld, "loadSelWorld"},
    {MenuAction::LoadSelectedWorldServer, "loadSelWorldServer"},
    {MenuAction::DeleteSelectedWorld, "delSelWorld"},
    {MenuAction::TimelapseSelectedWorld, "timelapseSelWorld"},
    {MenuAction::BackToMain, "backToMain"},
    {MenuAction::VeryLow, "veryLow"},
    {MenuAction::Low, "low"},
    {MenuAction::Medium, "medium"},
    {MenuAction::High, "high"},
    {MenuAction::VeryHigh, "veryHigh"},
    {MenuAction::Night, "night"},
    {MenuAction::Animals, "animals"},
    {MenuAction::Sound, "sound"},
    {MenuAction::TexturePacks, "texmap"},
    {MenuAction::Controls, "controls"},
    {MenuAction::KeysScreen, "keys"},
    {MenuAction::KeyRow0, "keyRow0"},
    {MenuAction::KeyRow1, "keyRow1"},
    {MenuAction::KeyRow2, "keyRow2"},
    {MenuAction::KeyRow3, "keyRow3"},
    {MenuAction::KeyRow4, "keyRow4"},
    {MenuAction::KeyRow5, "keyRow5"},
    {MenuAction::KeyRow6, "keyRow6"},
    {MenuAction::KeyRow7, "keyRow7"},
    {MenuAction::KeyRow8, "keyRow8"},
    {MenuAction::KeyRow9, "keyRow9"},
    {MenuAction::MoreKeys, "moreKeys"},
    {MenuAction::Language, "language"},
    {MenuAction::GuiScale, "guiScale"},
    {MenuAction::Sensitivity, "sensitivity"},
    {MenuAction::InvertLook, "invertLook"},
    {MenuAction::FieldOfView, "fieldOfView"},
    {MenuAction::Conservative, "conservative"},
    {MenuAction::Performance, "performance"},
    {MenuAction::Classic, "classic"},
    {MenuAction::Space, "space"},
    {MenuAction::HighDefinition, "hidef"},
    {MenuAction::Back, "back"},
    {MenuAction::ConfirmDelete, "confirmDelete"},
    {MenuAction::KeepWorld, "keepWorld"},
    {MenuAction::Resume, "resume"},
    {MenuAction::LeaveWorld, "leaveWorld"},
    {MenuAction::QuitGame, "quitGame"},
    {MenuAction::JoinAddress, "joinAddress"},
    {MenuAction::JoinName, "joinName"},
    {MenuAction::JoinPassword, "joinPassword"},
    {MenuAction::Join, "join"},
};

}  // namespace

// The result is a string literal, never null, and stays valid for the whole run.
const char* menuActionName(MenuAction action) {
    for (const NamedAction& n : ACTION_NAMES)
        if (n.action == action) return n.name;
    return "";
}

// Compares the whole text, capitals included: "keyRow3" gives KeyRow3, "keyrow3" gives None.
MenuAction menuActionNamed(const std::string& name) {
    for (const NamedAction& n : ACTION_NAMES)
        if (name == n.name) return n.action;
    return MenuAction::None;
}

}  // namespace kw
