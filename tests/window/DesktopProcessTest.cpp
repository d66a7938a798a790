// What a desktop player takes for granted, in the real game driven with
// xdotool: F2's screenshot matches the frame, F11 goes full screen and back
// with the view still textured, F1 shows and hides the controls, the
// Controls screen writes controls.settings, and a wider field of view fits
// more blocks into the window. Screenshots of every step are kept.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "window/GameDriver.h"

namespace {

using kwtest::fileBytes;
using kwtest::GameDriver;
using kwtest::Screenshot;
using Bytes = std::vector<unsigned char>;

void keep(const Screenshot& s, const std::string& name) { kwtest::keepScreenshot(s, name); }

// Button centres of the 400 x 300 menus: the column's rows, the right-hand
// column's Back (row 1) and Controls (row 2), New World beside its server button.
constexpr int COLUMN_X = 200;
constexpr int ROW_Y[] = {71, 119, 166, 214, 261};
constexpr int NEW_WORLD_X = 175;
constexpr int RIGHT_X = 347;
constexpr int BACK_Y = 24;
constexpr int CONTROLS_Y = 71;

// The view below the HUD's texts and left of the held item: only the world shows here.
constexpr kwtest::Region WORLD_ONLY{0, 150, 260, 300};

// New World, Flat, Performance: the flat world, at rest.
Screenshot enterFlatWorld(GameDriver& game) {
    Screenshot screen = game.screenshot();
    const auto changed = [&] { return kwtest::changedFrom(screen, screen.whole(), 5.0); };
    if (!game.clickUntil(NEW_WORLD_X, ROW_Y[0], changed(), kwtest::SCREEN_WAIT_MS, &screen)) return Screenshot();
    if (!game.clickUntil(COLUMN_X, ROW_Y[2], changed(), kwtest::SCREEN_WAIT_MS, &screen)) return Screenshot();
    if (!game.clickUntil(COLUMN_X, ROW_Y[1], changed())) return Screenshot();
    if (!game.waitForScreen(kwtest::hudStatsShown, kwtest::WORLD_WAIT_MS)) return Screenshot();
    return game.waitForSteadyScreen();
}

std::set<std::string> screenshotFiles(const GameDriver& game) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(game.dir() + "/screenshots", ec)) {
        // A hidden name is a shot still being written (its crash-safe temporary).
        const std::string name = e.path().filename().string();
        if (name[0] != '.') names.insert("screenshots/" + name);
    }
    return names;
}

// Waits until the screenshots directory holds `count` files.
std::set<std::string> waitForScreenshots(GameDriver& game, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kwtest::SCREEN_WAIT_MS);
    std::set<std::string> names = screenshotFiles(game);
    while (names.size() < count && std::chrono::steady_clock::now() < deadline) {
        game.sleepMs(100);
        names = screenshotFiles(game);
    }
    return names;
}

Screenshot loadPng(const std::string& path) {
    Screenshot s;
    int w = 0, h = 0, comp = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &comp, 3);
    if (!px) return s;
    s.width = w;
    s.height = h;
    s.rgb.assign(px, px + size_t(w) * size_t(h) * 3);
    stbi_image_free(px);
    return s;
}

TEST(DesktopProcess, F2SavesTheFrameAsPng) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    const Screenshot before = enterFlatWorld(game);
    ASSERT_TRUE(before.valid()) << "the flat world never came to rest";
    keep(before, "desktop-f2-1-before.png");

    ASSERT_TRUE(game.send("key F2"));
    const std::set<std::string> one = waitForScreenshots(game, 1);
    ASSERT_EQ(one.size(), 1u) << "F2 wrote no screenshot";
    const std::string name = *one.begin();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(screenshots/kwaderholm-\d{8}-\d{6}\.png)"))) << name;

    const Screenshot png = loadPng(game.dir() + "/" + name);
    ASSERT_TRUE(png.valid()) << name << " is no PNG";
    EXPECT_EQ(png.width, 400);
    EXPECT_EQ(png.height, 300);
    keep(png, "desktop-f2-2-saved.png");
    // The view stood still: the saved frame is what the window showed,
    // row for row (a flipped or shifted frame differs by far more).
    EXPECT_LT(png.difference(before, WORLD_ONLY), 1.0);
    EXPECT_LT(png.difference(before, png.whole()), 2.0);

    // The HUD says where it went, on the line under the stats.
    Screenshot told;
    EXPECT_TRUE(game.waitForScreen([](const Screenshot& s) { return kwtest::whitePixels(s, 60, 95, 400, 130) > 150; },
                                   kwtest::SCREEN_WAIT_MS, &told))
        << "no notice on the HUD";
    keep(told, "desktop-f2-3-notice.png");
    EXPECT_NE(game.output().find("Saved " + name), std::string::npos) << game.output();

    // Two presses at once: two more files. The shots of one second are
    // numbered from the second on: "", "-2", "-3".
    ASSERT_TRUE(game.send("key F2 F2"));
    const std::set<std::string> three = waitForScreenshots(game, 3);
    ASSERT_EQ(three.size(), 3u);
    std::map<std::string, std::set<std::string>> bySecond;
    const std::regex pattern(R"((screenshots/kwaderholm-\d{8}-\d{6})(-\d+)?\.png)");
    for (const std::string& n : three) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(n, m, pattern)) << n;
        bySecond[m[1]].insert(m[2]);
    }
    for (const auto& [second, numbers] : bySecond) {
        std::set<std::string> expected = {""};
        for (size_t k = 2; k <= numbers.size(); ++k) expected.insert("-" + std::to_string(k));
        EXPECT_EQ(numbers, expected) << second;
    }
    EXPECT_EQ(game.stop(), 0);
}

TEST(DesktopProcess, F11GoesFullScreenAndBackWithTexturesAndMeshes) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    const Screenshot before = enterFlatWorld(game);
    ASSERT_TRUE(before.valid()) << "the flat world never came to rest";
    keep(before, "desktop-f11-1-window.png");

    // Full screen: the view fills the whole 1024 x 768 screen, no black
    // border; the sky is in the top corners as in the window.
    ASSERT_TRUE(game.send("key F11"));
    Screenshot full;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kwtest::SCREEN_WAIT_MS);
    bool centred = false;
    const kwtest::Rgba sky = before.at(395, 5);
    while (!centred && std::chrono::steady_clock::now() < deadline) {
        full = game.screenImage();
        if (full.valid() && full.width == 1024 && full.height == 768) {
            centred = true;
            for (int x : {5, 1018}) {
                const kwtest::Rgba c = full.at(x, 150);
                for (int k = 0; k < 3; ++k) centred = centred && std::abs(int(c[k]) - int(sky[k])) < 12;
            }
            const kwtest::Rgba ground = full.at(5, 762);
            centred = centred && ground[0] + ground[1] + ground[2] > 30;
        }
        if (!centred) game.sleepMs(200);
    }
    keep(full, "desktop-f11-2-full-screen.png");
    EXPECT_TRUE(centred) << "F11 did not fill the screen with the view";

    // Back into the window: the same textured view, drawn from the same meshes.
    ASSERT_TRUE(game.send("key F11"));
    Screenshot back;
    EXPECT_TRUE(game.waitForScreen(
        [&](const Screenshot& s) { return s.width == 400 && s.difference(before, WORLD_ONLY) < 2.0; },
        kwtest::SCREEN_WAIT_MS, &back))
        << "the window did not come back with the textured view";
    if (!back.valid()) back = game.screenshot();
    keep(back, "desktop-f11-3-window-again.png");
    // Still live: walking changes the view.
    ASSERT_TRUE(game.send("keydown w"));
    const bool moved = game.waitForScreen(kwtest::changedFrom(back, back.whole(), 2.0), 15000);
    ASSERT_TRUE(game.send("keyup w"));
    EXPECT_TRUE(moved) << "the game stopped answering after the switch";
    EXPECT_EQ(game.stop(), 0);
    EXPECT_EQ(game.sanitizerReports(), "");
}

TEST(DesktopProcess, F1ShowsAndHidesTheControls) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    const Screenshot before = enterFlatWorld(game);
    ASSERT_TRUE(before.valid()) << "the flat world never came to rest";

    // The table's lines in white over the darkened view, in the lower part
    // of the window where the HUD has no text.
    const kwtest::Region table{24, 150, 400, 290};
    const int whiteBefore = kwtest::whitePixels(before, table.x0, table.y0, table.x1, table.y1);
    ASSERT_TRUE(game.send("key F1"));
    Screenshot help;
    ASSERT_TRUE(game.waitForScreen(
        [&](const Screenshot& s) {
            return kwtest::whitePixels(s, table.x0, table.y0, table.x1, table.y1) > whiteBefore + 1000 &&
                   s.difference(before, WORLD_ONLY) > 20.0;
        },
        kwtest::SCREEN_WAIT_MS, &help))
        << "F1 showed no help";
    keep(help, "desktop-f1-1-help.png");
    // It stays while the game runs on.
    game.sleepMs(500);
    const Screenshot still = game.screenshot();
    EXPECT_LT(still.difference(help, WORLD_ONLY), 1.0) << "the help did not stay";

    ASSERT_TRUE(game.send("key F1"));
    Screenshot gone;
    EXPECT_TRUE(game.waitForScreen([&](const Screenshot& s) { return s.difference(before, WORLD_ONLY) < 1.0; },
                                   kwtest::SCREEN_WAIT_MS, &gone))
        << "F1 again did not hide the help";
    keep(gone, "desktop-f1-2-hidden.png");
    EXPECT_EQ(game.stop(), 0);
}

TEST(DesktopProcess, ControlsScreenWritesTheFile) {
    GameDriver game;
    ASSERT_TRUE(game.writeSettings());
    const Bytes general = fileBytes(game.dir() + "/general.settings");
    const Bytes toggles = fileBytes(game.dir() + "/toggles.settings");
    ASSERT_TRUE(game.start("scrW 400 scrH 300")) << game.output();
    ASSERT_TRUE(game.passTitle());
    Screenshot screen = game.screenshot();
    const auto toScreen = [&] { return kwtest::changedFrom(screen, screen.whole(), 2.0); };
    ASSERT_TRUE(game.clickUntil(COLUMN_X, ROW_Y[2], toScreen(), kwtest::SCREEN_WAIT_MS, &screen)) << "no settings";
    keep(screen, "desktop-controls-0-settings.png");
    ASSERT_TRUE(game.clickUntil(RIGHT_X, CONTROLS_Y, toScreen(), kwtest::SCREEN_WAIT_MS, &screen)) << "no controls";
    keep(screen, "desktop-controls-1-defaults.png");

    // Each press changes its button's label: sensitivity 100 -> 150 -> 200,
    // invert on, field of view 40 -> 90 in five steps.
    const auto press = [&](int row, int times) {
        const kwtest::Region label{100, ROW_Y[row] - 20, 300, ROW_Y[row] + 20};
        for (int i = 0; i < times; ++i)
            EXPECT_TRUE(game.clickUntil(COLUMN_X, ROW_Y[row], kwtest::changedFrom(screen, label, 0.1),
                                        kwtest::SCREEN_WAIT_MS, &screen))
                << "row " << row << " press " << i << " changed nothing";
    };
    press(0, 2);
    press(1, 1);
    press(2, 5);
    keep(screen, "desktop-controls-2-chosen.png");
    EXPECT_FALSE(std::filesystem::exists(game.dir() + "/controls.settings")) << "written before Back";

    ASSERT_TRUE(game.clickUntil(RIGHT_X, BACK_Y, toScreen(), kwtest::SCREEN_WAIT_MS, &screen)) << "Back went nowhere";
    ASSERT_TRUE(game.waitForFile("controls.settings"));
    EXPECT_EQ(fileBytes(game.dir() + "/controls.settings"), (Bytes{200, 0, 0, 0, 1, 90}));
    // The other settings files are left as they were.
    EXPECT_EQ(fileBytes(game.dir() + "/general.settings"), general);
    EXPECT_EQ(fileBytes(game.dir() + "/toggles.settings"), toggles);
    EXPECT_EQ(game.stop(), 0);
}

// The repeat of a band's pattern along x: the shortest lag in pixels whose
// mean difference is a local minimum far below the typical lag's. Not the
// lowest one: a block some 45.5 pixels wide repeats better at 91 pixels,
// a whole number of them, than at 45 or 46.
int texturePeriod(const Screenshot& s, const kwtest::Region& band, int minLag, int maxLag) {
    std::vector<double> mean(size_t(maxLag) + 2, 1e9);
    std::vector<double> all;
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        long n = 0;
        for (int y = band.y0; y < band.y1; ++y)
            for (int x = band.x0; x + lag < band.x1; ++x, ++n)
                for (int c = 0; c < 3; ++c) sum += std::abs(int(s.at(x, y)[c]) - int(s.at(x + lag, y)[c]));
        mean[size_t(lag)] = n ? sum / double(n) : 1e9;
        all.push_back(mean[size_t(lag)]);
    }
    std::nth_element(all.begin(), all.begin() + long(all.size() / 2), all.end());
    const double typical = all[all.size() / 2];
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        const double m = mean[size_t(lag)];
        if (m <= mean[size_t(lag) - 1] && m <= mean[size_t(lag) + 1] && m < 0.3 * typical) return lag;
    }
    return -1;
}

// Looking straight down at the flat world's grass from the same height:
// the blocks repeat along x, and their period in pixels is the view's scale.
int blockPeriodLookingDown(int fieldOfView, const char* shotName) {
    GameDriver game;
    if (!game.writeSettings()) return -1;
    const Bytes controls = {100, 0, 0, 0, 0, static_cast<unsigned char>(fieldOfView)};
    std::ofstream(game.dir() + "/controls.settings", std::ios::binary)
        .write(reinterpret_cast<const char*>(controls.data()), std::streamsize(controls.size()));
    if (!game.start("scrW 400 scrH 300") || !game.passTitle()) return -1;
    const Screenshot ahead = enterFlatWorld(game);
    if (!ahead.valid()) return -1;
    keep(ahead, std::string(shotName) + "-ahead.png");
    if (!game.pointAt(200, 100)) return -1;
    // The pitch stops short of a turn past straight down, so the big steps
    // may end up to one step away from it; small steps close the gap.
    for (int i = 0; i < 40; ++i) {
        game.send("mousemove_relative -- 0 40");
        game.sleepMs(40);
    }
    for (int i = 0; i < 60; ++i) {
        game.send("mousemove_relative -- 0 2");
        game.sleepMs(20);
    }
    const Screenshot down = game.waitForSteadyScreen();
    if (!down.valid()) return -1;
    keep(down, std::string(shotName) + "-down.png");
    game.stop();
    // Below the highlight of the block under the crosshair, left of the held
    // item and above the hotbar (its slots' tops at y = 267).
    return texturePeriod(down, kwtest::Region{0, 215, 240, 262}, 12, 130);
}

TEST(DesktopProcess, WiderFieldOfViewFitsMoreBlocks) {
    const int narrow = blockPeriodLookingDown(40, "desktop-fov-40");
    const int wide = blockPeriodLookingDown(90, "desktop-fov-90");
    ASSERT_GT(narrow, 0);
    ASSERT_GT(wide, 0);
    std::printf("block width looking down: %d pixels at 40, %d at 90\n", narrow, wide);
    // Straight down the window spans 2 h tan(angle) cells: the angle is 40
    // degrees at 40 and 65 at 90, so a block is 0.39 times as wide (tan 40 /
    // tan 65). A slow run (a sanitizer build) may stop the look a little short
    // of straight down, which widens the near blocks of the narrow view: the
    // bounds leave room for that, and both stay far from equal widths.
    const double ratio = double(wide) / double(narrow);
    EXPECT_GT(ratio, 0.3) << "periods " << narrow << " and " << wide;
    EXPECT_LT(ratio, 0.55) << "periods " << narrow << " and " << wide;
}

}  // namespace
