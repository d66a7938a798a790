// The sprite name of every menu action: hit testing turns a press into a
// name, and the name into an action, so every name must come back as its
// own action and no two actions may share one.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "States/Menu/MenuAction.h"

namespace {

using kw::MenuAction;

struct NameCase {
    MenuAction action;
    const char* name;
};

const NameCase NAMES[] = {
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
    {MenuAction::Sensitivity, "sensitivity"},
    {MenuAction::InvertLook, "invertLook"},
    {MenuAction::FieldOfView, "fieldOfView"},
    {MenuAction::Conservative, "conservative"},
    {MenuAction::Performance, "performance"},
    {MenuAction::Classic, "classic"},
    {MenuAction::Space, "space"},
    {MenuAction::HighDefinition, "hidef"},
    {MenuAction::Back, "back"},
};

TEST(MenuActionNames, EveryActionHasItsOwnNameBothWays) {
    std::set<std::string> seen;
    for (const NameCase& c : NAMES) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(kw::menuActionName(c.action), c.name);
        EXPECT_EQ(kw::menuActionNamed(c.name), c.action);
        EXPECT_TRUE(seen.insert(c.name).second);
    }
    // Every action after None, in declaration order, is in the table above.
    EXPECT_EQ(static_cast<int>(MenuAction::Back), static_cast<int>(std::size(NAMES)));
}

TEST(MenuActionNames, NoButtonAndUnknownNamesAreNone) {
    EXPECT_STREQ(kw::menuActionName(MenuAction::None), "");
    for (const char* name : {"", "Back", "back ", "loadSelWorldServ", "texturePacks", "none"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(kw::menuActionNamed(name), MenuAction::None);
    }
}

}  // namespace
