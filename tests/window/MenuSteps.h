// Steps through the menus that several real-game tests take alike.
#pragma once

#include <gtest/gtest.h>

#include "window/GameDriver.h"

namespace kwtest {

// Whole-window change that tells one menu screen from the next (the main
// screen's slogan alone moves far less).
constexpr double NEXT_SCREEN = 2.0;

// Clicks a menu button and waits for the screen it leads to.
inline void clickTo(GameDriver& game, int x, int y, Screenshot& screen, const char* what) {
    ASSERT_TRUE(game.clickUntil(x, y, changedFrom(screen, screen.whole(), NEXT_SCREEN), SCREEN_WAIT_MS, &screen))
        << what << " led nowhere";
}

// Waits until the world entered from the memory screen is drawn and at rest.
inline void waitForWorld(GameDriver& game) {
    ASSERT_TRUE(game.waitForScreen(hudStatsShown, WORLD_WAIT_MS)) << "the world never showed";
    ASSERT_TRUE(game.waitForSteadyScreen().valid()) << "the world never came to rest";
}

}  // namespace kwtest
