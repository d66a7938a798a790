// The real game's window as a player sizes it: a size below 320 x 240 is
// raised with a line, a resize by the window's border (xdotool windowsize)
// redraws the menu and the view at the new size at once, a resize below the
// smallest stops there, and F11 fills the whole X screen. Each resized
// frame is compared with a game started at that size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "window/GameDriver.h"

namespace {

using kwtest::GameDriver;
using kwtest::Screenshot;

void keep(const Screenshot& s, const std::string& name) { kwtest::keepScreenshot(s, name); }

// Button centres of a w x h window's menus, origin top left: the unit is
// the most of h / 240 and w / 320 that fits.
struct MenuPoints {
    int columnX, newWorldX;
    int rowY[3];
};
MenuPoints menuPoints(int w, int h) {
    const double e = std::min(h / 240.0, w / 320.0);
    const double left = (w - 150.0 * e) / 2.0;
    return {w / 2,
            static_cast<int>(left + 55.0 * e),
            {static_cast<int>(57.0 * e), static_cast<int>(95.0 * e), static_cast<int>(133.0 * e)}};
}

// The main menu at rest: two shots a moment apart differ only by the slogan.
Screenshot mainMenu(GameDriver& game) { return game.waitForSteadyScreen(kwtest::SCREEN_WAIT_MS, 3.0); }

// New World, Flat, Performance in a w x h window: the flat world, at rest.
Screenshot enterFlatWorld(GameDriver& game, int w, int h) {
    const MenuPoints p = menuPoints(w, h);
    Screenshot screen = game.screenshot();
    const auto changed = [&] { return kwtest::changedFrom(screen, screen.whole(), 5.0); };
    if (!game.clickUntil(p.newWorldX, p.rowY[0], changed(), kwtest::SCREEN_WAIT_MS, &screen)) return Screenshot();
    if (!game.clickUntil(p.columnX, p.rowY[2], changed(), kwtest::SCREEN_WAIT_MS, &screen)) return Screenshot();
    if (!game.clickUntil(p.columnX, p.rowY[1], changed())) return Screenshot();
    if (!game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS)) return Screenshot();
    return game.waitForSteadyScreen();
}

// A game started at w x h: its main menu and its flat world.
struct Reference {
    Screenshot menu, world;
};
Reference startedAt(int w, int h) {
    GameDriver game;
    Reference r;
    if (!game.writeSettings() || !game.start("scrW " + std::to_string(w) + " scrH " + std::to_string(h)) ||
        !game.passTitle())
        return r;
    r.menu = mainMenu(game);
    r.world = enterFlatWorld(game, w, h);
    game.stop();
    return r;
}

bool sized(const Screenshot& s, int w, int h) { return s.valid() && s.width == w && s.height == h; }

TEST(WindowSizeProcess, ResizeRedrawsMenuAndViewAtTheNewSizeAndF11FillsTheScreen) {
    const Reference big = startedAt(640, 400);
    ASSERT_TRUE(big.menu.valid() && big.world.valid()) << "no game at 640 x 400 to compare with";
    keep(big.menu, "window-size-0-menu-640x400-started.png");
    keep(big.world, "window-size-0-world-640x400-started.png");

    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 200 scrH 100")) << game.output();
    EXPECT_NE(game.output().find("Window 200 x 100 is below 320 x 240; opening at 320 x 240"), std::string::npos)
        << game.output();
    ASSERT_TRUE(game.passTitle());
    const Screenshot small = mainMenu(game);
    keep(small, "window-size-1-menu-320x240.png");
    EXPECT_TRUE(sized(small, 320, 240)) << small.width << " x " << small.height;

    // The border dragged to 640 x 400: the menu as a game started at that size draws it.
    ASSERT_TRUE(game.send("windowsize " + game.windowId() + " 640 400"));
    Screenshot menu;
    EXPECT_TRUE(game.waitForScreen(
        [&](const Screenshot& s) { return sized(s, 640, 400) && s.difference(big.menu, s.whole()) < 3.0; },
        kwtest::SCREEN_WAIT_MS, &menu))
        << "the menu was not drawn at the new size";
    if (!menu.valid()) menu = game.screenshot();
    keep(menu, "window-size-2-menu-resized-640x400.png");

    // Play at the new size: the view fills the window as in the game started there.
    const Screenshot world = enterFlatWorld(game, 640, 400);
    ASSERT_TRUE(world.valid()) << "the flat world never came to rest";
    keep(world, "window-size-3-world-640x400.png");
    EXPECT_TRUE(sized(world, 640, 400)) << world.width << " x " << world.height;
    // Sky in the top corners as in the game started there, green ground in
    // the bottom ones (whose texture shifts with the smallest turn).
    for (const auto& [x, y] : {std::pair{634, 5}, std::pair{320, 5}}) {
        const kwtest::Rgba a = world.at(x, y), b = big.world.at(x, y);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 12) << x << "," << y << " channel " << k;
    }
    for (const auto& [x, y] : {std::pair{5, 394}, std::pair{320, 394}}) {
        const kwtest::Rgba c = world.at(x, y);
        EXPECT_GT(c[1], c[2]) << x << "," << y << " is no ground";
        EXPECT_GT(c[1], 20) << x << "," << y << " is black";
    }

    // Below the smallest: the window stops at 320 x 240, the world still drawn.
    ASSERT_TRUE(game.send("windowsize " + game.windowId() + " 160 120"));
    Screenshot least;
    EXPECT_TRUE(game.waitForScreen([&](const Screenshot& s) { return sized(s, 320, 240) && kwtest::hudStatsShown(s); },
                                   kwtest::SCREEN_WAIT_MS, &least))
        << "the window went below 320 x 240, or its view has no HUD";
    if (!least.valid()) least = game.screenshot();
    keep(least, "window-size-4-world-least.png");
    EXPECT_TRUE(sized(least, 320, 240)) << least.width << " x " << least.height;

    // F11: the whole 1024 x 768 X screen, no black border, the textured
    // view in every corner (sky above, ground below).
    ASSERT_TRUE(game.send("windowsize " + game.windowId() + " 640 400"));
    ASSERT_TRUE(game.waitForScreen([&](const Screenshot& s) { return sized(s, 640, 400); }, kwtest::SCREEN_WAIT_MS));
    const Screenshot windowed = game.waitForSteadyScreen();
    ASSERT_TRUE(game.send("key F11"));
    const auto filled = [](const Screenshot& s) {
        if (!sized(s, 1024, 768)) return false;
        for (const auto& [x, y] : {std::pair{1018, 5}, std::pair{5, 762}, std::pair{512, 5}, std::pair{512, 762}}) {
            const kwtest::Rgba c = s.at(x, y);
            if (c[0] + c[1] + c[2] < 30) return false;
        }
        return true;
    };
    Screenshot full;
    const bool wasFilled = [&] {
        for (int i = 0; i < 100; ++i) {
            full = game.screenImage();
            if (filled(full)) return true;
            game.sleepMs(200);
        }
        return false;
    }();
    keep(full, "window-size-5-full-screen.png");
    EXPECT_TRUE(wasFilled) << "F11 did not fill the screen";
    // Sky at the top and ground at the bottom, as in the window.
    if (wasFilled) {
        const kwtest::Rgba skyFull = full.at(1018, 5), skyWindow = windowed.at(634, 5);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(skyFull[k], skyWindow[k], 12) << "sky channel " << k;
    }

    ASSERT_TRUE(game.send("key F11"));
    Screenshot back;
    EXPECT_TRUE(game.waitForScreen(
        [&](const Screenshot& s) { return sized(s, 640, 400) && s.difference(windowed, s.whole()) < 3.0; },
        kwtest::SCREEN_WAIT_MS, &back))
        << "the window did not come back at its size";
    if (!back.valid()) back = game.screenshot();
    keep(back, "window-size-6-window-again.png");
    EXPECT_EQ(game.stop(), 0);
    EXPECT_EQ(game.sanitizerReports(), "");
}

// A place on the X screen asked for one game stays with that game, even
// when this process's environment still holds one (as a test stopped half
// way leaves it): the next game opens where SDL puts it, and a resize to
// 640 x 400 reads back whole, not cut at the screen's right edge.
TEST(WindowSizeProcess, APlaceAskedForOneGameNeverMovesTheNext) {
    struct LeftPlace {
        LeftPlace() { setenv("SDL_VIDEO_WINDOW_POS", "520,0", 1); }
        ~LeftPlace() { unsetenv("SDL_VIDEO_WINDOW_POS"); }
    } leftPlace;
    GameDriver placed;
    ASSERT_TRUE(placed.writeSettings());
    placed.placeWindowAt(800, 0);
    ASSERT_TRUE(placed.start("scrW 400 scrH 300")) << placed.output();
    // 224 of its 400 columns from x = 800 lie on the 1024 pixels wide screen.
    EXPECT_EQ(placed.screenshot().width, 224);
    EXPECT_EQ(placed.stop(), 0);

    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 320 scrH 240")) << game.output();
    ASSERT_TRUE(game.send("windowsize " + game.windowId() + " 640 400"));
    Screenshot resized;
    EXPECT_TRUE(
        game.waitForScreen([](const Screenshot& s) { return sized(s, 640, 400); }, kwtest::SCREEN_WAIT_MS, &resized))
        << "the window reads " << game.screenshot().width << " x " << game.screenshot().height;
    EXPECT_EQ(game.stop(), 0);
    EXPECT_EQ(game.sanitizerReports(), "");
}

}  // namespace
