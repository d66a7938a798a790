// The menu screens, their buttons and actions, and the way into a world,
// driven by presses as a player makes them.
#include "unit/game/MenuTestSupport.h"

#include <cstring>

#include "Framework/Input.h"

namespace {

using kw::MenuAction;
using kw::MenuMode;
using kw::MenuScreenId;
using kwtest::glyphsAt;
using Strings = std::vector<std::string>;

// An alias of the shared fixture: it adds nothing, but gives the tests below their own suite name.
class MenuFlow : public kwtest::MenuTest {};

// The pack screen comes up when no pack has been stored, whatever other settings exist. The view
// distance read from general.settings must survive that detour, and so must the second number,
// which storing the pack must not reset.
TEST_F(MenuFlow, FirstStartChoosesPackThenShowsMain) {
    // Settings without a pack file are read, and kept when the pack is stored.
    writeBytes("general.settings", kwtest::le32({1, 2}));
    open();
    EXPECT_EQ(log.begins, 1);
    EXPECT_EQ(menu->getScreen(), MenuScreenId::TexturePack);
    EXPECT_EQ(names(), (Strings{"classic", "hidef", "space"}));
    // No pack is applied before the player picks one, so the platform has recorded none yet.
    EXPECT_TRUE(log.packs.empty());
    EXPECT_EQ(settings.viewDistance, 1);

    press("space");
    // Picking applies the pack and stores it in the same press: "space" is pack 1, written as four
    // bytes, low byte first.
    EXPECT_EQ(log.packs, (std::vector<int32_t>{1}));
    EXPECT_EQ(fileBytes("texmapselection.settings"), (std::vector<unsigned char>{1, 0, 0, 0}));
    EXPECT_EQ(fileBytes("general.settings"), kwtest::le32({1, 2}));
    // The test never wrote this file. Choosing a pack stores the toggles as well, here with all
    // three still 0.
    EXPECT_EQ(fileBytes("toggles.settings"), (std::vector<unsigned char>{0, 0, 0}));
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Main);
}

// Pins the layout of the files. general.settings holds the view distance and then the input method
// as 32-bit numbers, while toggles.settings holds night, animals and sound in one byte each. The
// values 1, 0, 1 would show animals swapped with either neighbour.
TEST_F(MenuFlow, OpeningReadsAllThreeFiles) {
    writeTexmapFile(2);
    writeBytes("general.settings", kwtest::le32({2, 3}));
    writeBytes("toggles.settings", {1, 0, 1});
    open();
    // The stored pack is both handed to the platform and kept in the settings, and with one stored
    // the menu opens on the main screen.
    EXPECT_EQ(log.packs, (std::vector<int32_t>{2}));
    EXPECT_EQ(settings.texturePack, 2);
    EXPECT_EQ(settings.viewDistance, 2);
    EXPECT_EQ(settings.inputMethod, 3);
    EXPECT_EQ(settings.night, 1);
    EXPECT_EQ(settings.animals, 0);
    EXPECT_EQ(settings.sound, 1);
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Main);
}

// Coming from play offers Load World even with no world file. A default start offers it only once
// a dump exists, and slot 7 alone is enough, so the search may not stop at the first slot. The
// expected names are in alphabetical order, not in screen order.
TEST_F(MenuFlow, LoadWorldButtonNeedsAWorldOrPlay) {
    writeTexmapFile(0);
    const Strings noLoad = {"connect", "newWorld", "newWorldServer", "quit", "settings"};
    const Strings withLoad = {"connect", "loadWorld", "newWorld", "newWorldServer", "quit", "settings"};
    open(MenuMode::Default);
    EXPECT_EQ(names(), noLoad);
    open(MenuMode::FromPlay);
    EXPECT_EQ(names(), withLoad);
    touch("World7.dump");
    open(MenuMode::Default);
    EXPECT_EQ(names(), withLoad);
}

// A button's expected place in pixels, with the origin at the bottom left.
struct Box {
    const char* action;
    int32_t x, y, w, h;
};

// The column is 300 wide and centred: (800 - 300) / 2 = 250. Its rows are 76 high at 480 - 76k, so
// k = 2 to 5 gives 328, 252, 176 and 100. New World and Serv share one row, 220 + 80 = 300.
TEST_F(MenuFlow, MainScreenLayoutAt800x480) {
    writeTexmapFile(0);
    open(MenuMode::FromPlay);
    const Box boxes[] = {
        {"newWorld", 250, 328, 220, 76}, {"newWorldServer", 470, 328, 80, 76}, {"loadWorld", 250, 252, 300, 76},
        {"settings", 250, 176, 300, 76}, {"quit", 250, 100, 300, 76},          {"connect", 10, 96, 140, 76},
    };
    for (const Box& b : boxes) {
        // The pointer is asserted before use, since a missing button would otherwise be
        // dereferenced below.
        const kw::Sprite* s = menu->getScreenBatch().findNamed(b.action);
        ASSERT_NE(s, nullptr) << b.action;
        EXPECT_EQ(s->x, b.x) << b.action;
        EXPECT_EQ(s->y, b.y) << b.action;
        EXPECT_EQ(s->width, b.w) << b.action;
        EXPECT_EQ(s->height, b.h) << b.action;
    }
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 460), "mainmenu");  // the title
    // Labels sit 20 above the bottom of their button, 328 + 20 = 348, and the two buttons of this
    // row read as one string. Connect lies at 96 instead of 100, so its text at 116 stays apart
    // from Quit's at 120.
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 348), "newworldserv");
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 116), "connect");
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 120), "quit");
    // Only the presence of a slogan is checked, not its wording.
    EXPECT_FALSE(glyphsAt(menu->getOverlayBatch(), 0).empty());  // a slogan
}

struct Flow {
    const char* action;
    MenuScreenId to;
    const char* firstButton;  // one action the new screen offers
};

// Each round opens the menu again, from play, so that loadWorld is there without a world file.
// Apart from the world list, each screen must also lead back to the main one.
TEST_F(MenuFlow, MainButtonsLeadToTheirScreens) {
    writeTexmapFile(0);
    const Flow flows[] = {
        {"newWorld", MenuScreenId::Terrain, "pyramid"},    {"newWorldServer", MenuScreenId::Terrain, "perlinNoise"},
        {"loadWorld", MenuScreenId::Worlds, "backToMain"}, {"settings", MenuScreenId::Settings, "texmap"},
        {"connect", MenuScreenId::Join, "join"},
    };
    for (const Flow& f : flows) {
        open(MenuMode::FromPlay);
        press(f.action);
        EXPECT_EQ(menu->getScreen(), f.to) << f.action;
        EXPECT_TRUE(hasButton(f.firstButton)) << f.action;
        // The world list has no "back" button; its way out is named "backToMain".
        if (f.to != MenuScreenId::Worlds) {
            press("back");
            EXPECT_EQ(menu->getScreen(), MenuScreenId::Main) << f.action;
        }
    }
    // The last round went to the join screen and back, so the main screen is showing and Quit can
    // be pressed. The flag is checked first to prove that none of the presses before had set it.
    EXPECT_FALSE(kw::quitRequested);
    press("quit");
    EXPECT_TRUE(kw::quitRequested);
}

struct SourceCase {
    const char* action;
    int32_t source;
};

// Entering takes two ticks: the first puts up the loading text and the second enters the world, so
// the text is on screen before the world is made. The recorded line carries the terrain source as
// its second number and the server flag as its third.
TEST_F(MenuFlow, NewWorldShowsLoadingTextForOneFrameThenEnters) {
    writeTexmapFile(0);
    const SourceCase cases[] = {{"perlinNoise", 5}, {"random", 4}, {"flat", 6}, {"sphere", 2}, {"pyramid", 3}};
    for (const SourceCase& c : cases) {
        // The log outlives each open(), so entries from the round before must go.
        log.entered.clear();
        open();
        press("newWorld");
        press(c.action);
        EXPECT_EQ(menu->getScreen(), MenuScreenId::Memory);
        EXPECT_EQ(menu->getTerrainSource(), c.source);
        press("performance");
        EXPECT_TRUE(settings.memoryMode);
        menu->tick(16);
        EXPECT_TRUE(log.entered.empty());
        // "Generating new world" centred: (800 - 220) / 2 = 290, (480 - 10) / 2 = 235.
        EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 235), "generatingnewworld");
        // Here the first sprite is the first letter of the text; on the main screen it is a
        // background tile.
        EXPECT_EQ(menu->getScreenBatch().getSprites()[0].x, 290);
        menu->tick(16);
        EXPECT_EQ(log.entered, Strings{"new 1000 " + std::to_string(c.source) + " 0 1"});
    }
}

// Serv sets a flag that lasts through the terrain and memory screens. It changes the loading text
// and the third number of the recorded line, and Back from the terrain screen must clear it. The
// last number is 1 here as well, though "conservative" turned the memory mode off.
TEST_F(MenuFlow, ServHostsTheWorldItLeadsToAndBackingOutDropsIt) {
    writeTexmapFile(0);
    open();
    press("newWorldServer");
    EXPECT_TRUE(menu->getServerFlag());
    press("flat");
    press("conservative");
    EXPECT_FALSE(settings.memoryMode);
    menu->tick(16);
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 235), "connectclientto");
    menu->tick(16);
    EXPECT_EQ(log.entered, Strings{"new 1000 6 1 1"});

    // Serv, then back: the next world is played alone, and says so.
    log.entered.clear();
    open();
    press("newWorldServer");
    press("back");
    EXPECT_FALSE(menu->getServerFlag());
    press("newWorld");
    press("flat");
    press("conservative");
    menu->tick(16);
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 235), "generatingnewworld");
    menu->tick(16);
    EXPECT_EQ(log.entered, Strings{"new 1000 6 0 1"});
}

// The address and its flag are globals, set before open(). They are put back at the end because
// they would otherwise reach later tests; the checks are EXPECTs, which do not leave the test
// early.
TEST_F(MenuFlow, ConnectGoesToTheServerOfTheIpWord) {
    writeTexmapFile(0);
    std::strcpy(kw::ip, "127.0.0.1:27361");
    kw::ipGiven = true;
    open();
    press("connect");
    press("join");
    menu->tick(16);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with these words. Whatever follows them is left open.
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 235).rfind("connectclientto", 0), 0u)
        << glyphsAt(menu->getScreenBatch(), 235);
    menu->tick(16);
    EXPECT_EQ(log.entered, Strings{"server 127.0.0.1:27361 Player "});
    std::strcpy(kw::ip, "127.0.0.1");
    kw::ipGiven = false;
}

// The notice appears without a tick or a press in between. Its baseline is 480 - 32 = 448, between
// the top of the first button row at 328 + 76 = 404 and the title at 460.
TEST_F(MenuFlow, ANoticeShowsOnTheMainScreen) {
    writeTexmapFile(0);
    open();
    menu->showPlayEnded("Server closed");
    EXPECT_EQ(menu->getNotice(), "Server closed");
    // Under the title, above the buttons.
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 480 - 32), "serverclosed");
}

// The key skips the terrain and memory screens and the loading text: the world is entered within
// handleKeys, with no tick. Source 5 is the one the perlinNoise button gives. The empty name
// stands for staying on the main screen.
TEST_F(MenuFlow, SpaceStartsANoiseWorldOnAnyScreen) {
    writeTexmapFile(0);
    for (const char* to : {"", "settings", "newWorld"}) {
        log.entered.clear();
        open();
        if (*to) press(to);
        kw::KeyFlags keys;
        keys.space = 1;
        menu->handleKeys(keys, 0, 16);
        EXPECT_EQ(log.entered, Strings{"new 1000 5 0 1"}) << to;
    }
}

TEST_F(MenuFlow, HeldButtonActsOnce) {
    writeTexmapFile(0);
    open();
    const kw::Sprite* settingsButton = menu->getScreenBatch().findNamed("settings");
    kw::MouseButtons down;
    down.left = 1;
    kwtest::pointerX = settingsButton->x + 5;
    // Sprites count y from the bottom and the pointer counts from the top, hence the subtraction
    // from the window height.
    kwtest::pointerY = kw::scrH - settingsButton->y - 5;
    menu->handleMouse(0, 0, 0, down, 16);  // held since before the menu opened
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Main);
    press("settings");
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Settings);
    // Still held, moved onto "medium": nothing until the button was up for a frame.
    const kw::Sprite* medium = menu->getScreenBatch().findNamed("medium");
    kwtest::pointerX = medium->x + 5;
    kwtest::pointerY = kw::scrH - medium->y - 5;
    menu->handleMouse(0, 0, 0, down, 16);
    // 4 is the distance the settings started with, so the held button changed nothing.
    EXPECT_EQ(settings.viewDistance, 4);
    press("medium");
    EXPECT_EQ(settings.viewDistance, 2);
}

// Presses change the settings at once but reach the files only through Back. Sound is pressed
// twice to show that a toggle returns to its first value.
TEST_F(MenuFlow, SettingsChangeAndBackWritesBothFiles) {
    writeTexmapFile(0);
    open();
    press("settings");
    // Each row: the left-hand column, the view distance, the right-hand column after it.
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 44), "veryfar(x)texture");  // 4 marked "(X)"
    press("low");
    EXPECT_EQ(settings.viewDistance, 1);
    const kw::Sprite* low = menu->getScreenBatch().findNamed("low");
    // One baseline crosses three columns. The "(x)" marks the chosen distance, and the x after a
    // toggle stands for the value 0; animals, now 1, has lost its x below.
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), low->y + 20), "guiautonear(x)nightx");
    press("animals");
    EXPECT_EQ(settings.animals, 1);
    press("sound");
    press("sound");
    EXPECT_EQ(settings.sound, 0);
    const kw::Sprite* sound = menu->getScreenBatch().findNamed("sound");
    const kw::Sprite* animals = menu->getScreenBatch().findNamed("animals");
    // Right-hand column at x 640: rows 480 - 76k.
    EXPECT_EQ(sound->y, 100);
    EXPECT_EQ(animals->y, 176);
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 120), "farsoundx");
    EXPECT_EQ(glyphsAt(menu->getScreenBatch(), 196), "normalanimals");
    EXPECT_FALSE(kw::fileExists("general.settings"));
    press("back");
    // The second number is the input method, which no press here touched and which is written back
    // with the distance.
    EXPECT_EQ(fileBytes("general.settings"), kwtest::le32({1, 5}));
    EXPECT_EQ(fileBytes("toggles.settings"), (std::vector<unsigned char>{0, 1, 0}));
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Main);
}

TEST_F(MenuFlow, SettingsTexturePacksAndStrayPresses) {
    writeTexmapFile(0);
    open();
    press("settings");
    // An action of None must leave the screen as it is.
    menu->runAction(MenuAction::None);
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Settings);
    press("texmap");
    EXPECT_EQ(menu->getScreen(), MenuScreenId::TexturePack);
    press("hidef");
    // Pack 0 was applied on opening, from the file, and pack 2 by the press.
    EXPECT_EQ(log.packs, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(fileBytes("texmapselection.settings"), kwtest::le32({2}));
}

TEST_F(MenuFlow, ControlsStepAndBackWritesTheirFile) {
    writeTexmapFile(0);
    // A file from elsewhere: a sensitivity out of range keeps the default, the rest is read.
    const std::vector<unsigned char> hostile = {0xe8, 0x03, 0, 0, 1, 70};
    kw::writeFile("controls.settings", hostile.data(), hostile.size());
    open();
    press("settings");
    press("controls");
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Controls);
    const auto rowText = [&](const char* name) {
        return glyphsAt(menu->getScreenBatch(), menu->getScreenBatch().findNamed(name)->y + 20);
    };
    EXPECT_EQ(rowText("sensitivity"), "sensitivity100");
    EXPECT_EQ(rowText("invertLook"), "invertlookx");
    EXPECT_EQ(rowText("fieldOfView"), "fieldofview70");
    press("sensitivity");
    press("sensitivity");
    press("invertLook");
    for (int i = 0; i < 4; ++i) press("fieldOfView");
    EXPECT_EQ(rowText("sensitivity"), "sensitivity200");
    EXPECT_EQ(rowText("invertLook"), "invertlook");
    EXPECT_EQ(rowText("fieldOfView"), "fieldofview40");  // 80, 90, 100, then round to 40
    EXPECT_EQ(fileBytes("controls.settings"), hostile);  // nothing written before Back
    press("back");
    EXPECT_EQ(menu->getScreen(), MenuScreenId::Settings);
    // Sensitivity 200 fills four bytes, then come inversion off and field of view 40.
    EXPECT_EQ(fileBytes("controls.settings"), (std::vector<unsigned char>{200, 0, 0, 0, 0, 40}));
    // The value a world is entered with holds them too; no other file is written.
    EXPECT_EQ(settings.controls, (kw::ControlSettings{200, false, 40}));
    EXPECT_FALSE(kw::fileExists("general.settings"));
}

struct WindowCase {
    int32_t h;
    const char* serverText;
    size_t distanceButtons;
};

// The server label shortens at a height of 320 and below, while 321 still has the long form. The
// distances lose a button only lower down: all five at 320, four at 300.
TEST_F(MenuFlow, LowWindowsShortenServerLabelAndDistances) {
    writeTexmapFile(0);
    const WindowCase cases[] = {{480, "serv", 5}, {321, "serv", 5}, {320, "sv", 5}, {300, "sv", 4}};
    for (const WindowCase& c : cases) {
        kw::scrH = c.h;
        open();
        const kw::Sprite* serv = menu->getScreenBatch().findNamed("newWorldServer");
        // The label's inset follows the height in whole steps: 480 / 240 = 2 gives 20, while 321 /
        // 240 rounds down to 1 and gives 10.
        const int32_t inset = (c.h / 240) * 10;
        const std::string row = glyphsAt(menu->getScreenBatch(), serv->y + inset);
        // The row also holds the label of New World, so only its end is compared.
        EXPECT_EQ(row.substr(row.size() - std::string(c.serverText).size()), c.serverText) << c.h;
        press("settings");
        size_t distances = 0;
        for (const char* a : {"veryLow", "low", "medium", "high", "veryHigh"}) distances += hasButton(a) ? 1 : 0;
        EXPECT_EQ(distances, c.distanceButtons) << c.h;
    }
}

// Each tick records one scale, 0.75 + 0.125 * sin(phase). The phase reaches pi/2 at the twentieth
// tick, so a tick adds pi/40, and sin(pi/40) = 0.0784591 is the first value.
TEST_F(MenuFlow, SloganPulsesOnTheMainScreen) {
    writeTexmapFile(0);
    open();
    for (int i = 0; i < 20; ++i) menu->tick(16);
    ASSERT_EQ(log.overlayScales.size(), 20u);
    EXPECT_NEAR(log.overlayScales[0], 0.75f + 0.125f * 0.0784591f, 1e-5f);
    EXPECT_NEAR(log.overlayScales[19], 0.75f + 0.125f, 1e-5f);  // phase pi/2
}

// The first sprite is a background tile, and its texture corner tells which one. The atlas is 16
// tiles wide and high: 4 / 16 = 0.25, 7 / 16 = 0.4375 and 1 / 16 = 0.0625.
TEST_F(MenuFlow, SpacePackUsesItsOwnBackground) {
    writeTexmapFile(1);
    open();
    const kw::Sprite& tile = menu->getScreenBatch().getSprites()[0];
    EXPECT_FLOAT_EQ(tile.uLeft, 0.25f);   // column 4
    EXPECT_FLOAT_EQ(tile.vTop, 0.4375f);  // row 7
    writeTexmapFile(0);
    open();
    EXPECT_FLOAT_EQ(menu->getScreenBatch().getSprites()[0].uLeft, 0.0625f);  // (0, 1)
    EXPECT_FLOAT_EQ(menu->getScreenBatch().getSprites()[0].vTop, 0.0f);
}

}  // namespace
