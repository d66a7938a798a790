// The one place the states are built: each maker gives the state it names,
// ready to be made current, in the real window. The connection, given an
// address it cannot use, hands over to the menus through the factory too.
#include <gtest/gtest.h>

#include <memory>

#include "Framework/StateManager.h"
#include "States/ConnectState.h"
#include "States/LandscapeScene.h"
#include "States/MenuState.h"
#include "States/SplashState.h"
#include "States/StateFactory.h"
#include "World/Terrain.h"
#include "support/TestSupport.h"

namespace {

// A scene leaving writes its world into the working directory: a scratch one,
// where no texture pack is chosen yet, so the menus open on the pack screen.
class StateFactoryTest : public kwtest::ScratchDirTest {
protected:
    void TearDown() override {
        manager.setState(nullptr);
        ScratchDirTest::TearDown();
    }
    template <typename T>
    T* current() {
        return dynamic_cast<T*>(manager.getState());
    }

    kw::StateManager manager;
};

TEST_F(StateFactoryTest, FirstStateIsTheSplash) {
    manager.setState(kw::makeFirstState(&manager));
    EXPECT_NE(current<kw::SplashState>(), nullptr);
}

TEST_F(StateFactoryTest, MenuCarriesItsNotice) {
    manager.setState(kw::makeMenu(&manager, kw::MenuMode::Default));
    ASSERT_NE(current<kw::MenuState>(), nullptr);
    EXPECT_EQ(current<kw::MenuState>()->getNotice(), "");
    manager.setState(kw::makeMenu(&manager, kw::MenuMode::FromPlay, "Server closed"));
    ASSERT_NE(current<kw::MenuState>(), nullptr);
    EXPECT_EQ(current<kw::MenuState>()->getNotice(), "Server closed");
    EXPECT_EQ(current<kw::MenuState>()->getScreen(), kw::MenuScreenId::TexturePack);
}

TEST_F(StateFactoryTest, NewWorldThenTheSameWorldSaved) {
    manager.setState(kw::makeNewWorld(&manager, 7, kw::TERRAIN_FLAT, false));
    kw::LandscapeScene* fresh = current<kw::LandscapeScene>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getWorldIndex(), 1);
    // Flat: two layers of cell value 1.
    EXPECT_EQ(fresh->getTerrain().getBlockOrAir(5, 1, 200), 1);
    EXPECT_EQ(fresh->getTerrain().getBlockOrAir(5, 2, 200), 0);
    fresh->getTerrain().changeBlock(5, 2, 200, 3);  // a changed world is written
    manager.setState(nullptr);                      // written on its way out

    manager.setState(kw::makeSavedWorld(&manager, "World1.dump", false));
    kw::LandscapeScene* saved = current<kw::LandscapeScene>();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getWorldIndex(), 1);
    EXPECT_EQ(saved->getTerrain().getBlockOrAir(5, 2, 200), 3);
}

TEST_F(StateFactoryTest, ConnectingToAnUnusableAddressReturnsToTheJoinScreen) {
    // No port digits: nothing is sent anywhere.
    manager.setState(kw::makeConnecting(&manager, kw::JoinRequest{"localhost:port", "Ada", ""}));
    ASSERT_NE(current<kw::ConnectState>(), nullptr);
    manager.getState()->tick(16);
    ASSERT_NE(current<kw::MenuState>(), nullptr);
    EXPECT_EQ(current<kw::MenuState>()->getScreen(), kw::MenuScreenId::Join);
    EXPECT_EQ(current<kw::MenuState>()->getNotice(), "") << "the reason shows on the Join screen, not the main one";
}

}  // namespace
