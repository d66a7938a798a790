/*
 * Checks the start-up and per-frame helpers: command line words, frame timing, wheel, key and
 * mouse state, and the smallest window. parseCommandLine delivers its results through globals such
 * as scrW, scrH, fullscreen, ip and playerName, so its tests set those before a case and some put
 * them back afterwards. The other helpers are tested through their arguments and results alone,
 * mostly with tables of input and expected output.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Framework/AppGlobals.h"
#include "Framework/CommandLine.h"
#include "Framework/Input.h"
#include "Framework/Platform.h"
#include "Framework/WindowSize.h"

using namespace kw;

namespace {

// The words after the program's name, and the globals expected once they are parsed.
struct CmdCase {
    std::vector<const char*> words;
    int32_t w, h;
    bool full;
    std::string ip;
};

// The first request found wins, so --version before --help gives Version. Words must match
// exactly, and a word standing where a value belongs still counts: "ip --help" asks for help.
TEST(CommandLineTest, HelpAndVersionWords) {
    const struct {
        std::vector<const char*> words;
        InfoRequest request;
    } cases[] = {
        {{}, InfoRequest::None},
        {{"scrW", "640", "fullscreen"}, InfoRequest::None},
        {{"--help"}, InfoRequest::Help},
        {{"--version"}, InfoRequest::Version},
        {{"scrW", "640", "--version", "--help"}, InfoRequest::Version},
        {{"-help", "help", "--HELP", "--versions"}, InfoRequest::None},
        {{"ip", "--help"}, InfoRequest::Help},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"kwaderholm"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(infoRequest(static_cast<int>(argv.size()), argv.data()), c.request) << c.words.size();
    }
}

// A word's value is also looked at as a word of its own: "ip fullscreen" sets the address to
// "fullscreen" and switches to full screen, and in "scrW scrH 600" the width stays 800 while the
// height becomes 600. Sizes that are not positive numbers, unknown words and a last word without
// its value change nothing. An address that is too long is cut to IP_CAPACITY - 1 characters.
TEST(CommandLineTest, Table) {
    const std::string longWord(200, '7');
    const CmdCase cases[] = {
        {{}, 800, 480, false, "127.0.0.1"},
        {{"scrW", "1024", "scrH", "768"}, 1024, 768, false, "127.0.0.1"},
        {{"fullscreen"}, 800, 480, true, "127.0.0.1"},
        {{"ip", "127.0.1.2"}, 800, 480, false, "127.0.1.2"},
        {{"scrW"}, 800, 480, false, "127.0.0.1"},
        {{"scrH"}, 800, 480, false, "127.0.0.1"},
        {{"ip"}, 800, 480, false, "127.0.0.1"},
        {{"scrW", "640", "ip"}, 640, 480, false, "127.0.0.1"},
        {{"ip", "fullscreen"}, 800, 480, true, "fullscreen"},
        {{"scrW", "scrH", "600"}, 800, 600, false, "127.0.0.1"},
        {{"scrW", "abc", "scrH", "0"}, 800, 480, false, "127.0.0.1"},
        {{"scrW", "-5"}, 800, 480, false, "127.0.0.1"},
        {{"SCRW", "1000", "Fullscreen", "bogus"}, 800, 480, false, "127.0.0.1"},
        {{"ip", longWord.c_str()}, 800, 480, false, std::string(IP_CAPACITY - 1, '7')},
    };
    for (const CmdCase& c : cases) {
        scrW = 800;
        scrH = 480;
        fullscreen = false;
        std::vector<const char*> argv = {"kwaderholm"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        parseCommandLine(static_cast<int>(argv.size()), argv.data());
        std::string label;
        for (const char* w : c.words) label += std::string(w) + " ";
        EXPECT_EQ(scrW, c.w) << label;
        EXPECT_EQ(scrH, c.h) << label;
        EXPECT_EQ(fullscreen, c.full) << label;
        EXPECT_EQ(std::string(ip), c.ip) << label;
    }
}

// A refused name leaves playerName as it was and is reported twice: a line on standard output and
// a shorter returned one for the menu. 17 characters, a space or an empty value are each refused.
TEST(CommandLineTest, TheNameWordTakesOnlyAValidName) {
    const struct {
        std::vector<const char*> words;
        const char* name;
        bool refused;
    } cases[] = {
        {{"name", "Ada_1"}, "Ada_1", false},
        {{"name", "ABCDEFGHIJKLMNOPQ"}, "Player", true},
        {{"name", "a b"}, "Player", true},
        {{"name", ""}, "Player", true},
        {{"name"}, "Player", false},  // the last word: no value, nothing said
        {{"name", "Bob", "scrW", "640"}, "Bob", false},
    };
    for (const auto& c : cases) {
        playerName = "Player";
        std::vector<const char*> argv = {"kwaderholm"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        testing::internal::CaptureStdout();
        const std::string shown = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(playerName, c.name) << c.words.size();
        // rfind with position 0 only matches at the start, so this asks whether the output begins
        // with the prefix.
        EXPECT_EQ(said.rfind("Name refused: ", 0) == 0, c.refused) << said;
        // The main menu's line, short enough for its notice.
        EXPECT_EQ(shown, c.refused ? "Name refused: playing as Player" : "") << said;
    }
    // The last case leaves Bob and a width of 640 in the globals.
    playerName = "Player";
    scrW = 800;
}

// The returned line names the player's current name, not a fixed "Player".
TEST(CommandLineTest, ARefusedNameKeepsTheNameThePlayerHad) {
    playerName = "Player0815";
    const char* argv[] = {"kwaderholm", "name", "far-too-long-a-name"};
    testing::internal::CaptureStdout();
    const std::string shown = parseCommandLine(3, argv);
    // The text is not needed, but the capture has to be ended: GoogleTest allows only one at a
    // time.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(playerName, "Player0815");
    EXPECT_EQ(shown, "Name refused: playing as Player0815");
    playerName = "Player";
}

TEST(FramePacingTest, LengthAndSleep) {
    struct Case {
        uint32_t now, last, length, sleep;
    };
    // The length is now - last in unsigned arithmetic, capped at 2000, and the sleep fills a frame
    // up to 12: 103 - 100 = 3 leaves 9. Across the wrap, 5 - 0xFFFFFFFE is 7, which leaves 5.
    const Case cases[] = {
        {103, 100, 3, 9},     {112, 100, 12, 0},      {130, 100, 30, 0},
        {5100, 100, 2000, 0}, {5, 0xFFFFFFFEu, 7, 5},  // the tick counter wrapped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameLength(c.now, c.last), c.length) << c.now;
        EXPECT_EQ(frameSleep(c.now, c.last), c.sleep) << c.now;
    }
}

TEST(InputTest, FirstWheelEventOfAFrameWins) {
    int32_t wheel = 0;
    applyWheelButton(wheel, SDL_BUTTON_LEFT);
    EXPECT_EQ(wheel, 0);
    // Wheel down counts as -1, and once the value is set, later wheel events leave it alone.
    applyWheelButton(wheel, SDL_BUTTON_WHEELDOWN);
    applyWheelButton(wheel, SDL_BUTTON_WHEELUP);
    applyWheelButton(wheel, SDL_BUTTON_WHEELDOWN);
    EXPECT_EQ(wheel, -1);
}

// The flags can be reached by index or by name, and both must agree: left is 0, o is 9, escape is
// 14, tab is 15.
TEST(InputTest, KeyFlagsInInterfaceOrder) {
    uint8_t keyState[SDLK_LAST] = {};
    keyState[SDLK_LEFT] = 1;
    keyState[SDLK_o] = 1;
    keyState[SDLK_SPACE] = 1;
    keyState[SDLK_ESCAPE] = 1;
    keyState[SDLK_TAB] = 1;
    keyState[SDLK_F1] = 1;  // the frame's own, not a flag
    KeyFlags k;
    fillKeyFlags(keyState, k);
    EXPECT_EQ(k[0], 1);
    EXPECT_EQ(k.left, 1);
    EXPECT_EQ(k[9], 1);
    EXPECT_EQ(k.o, 1);
    EXPECT_EQ(k[13], 1);
    EXPECT_EQ(k[14], 1);
    EXPECT_EQ(k.escape, 1);
    EXPECT_EQ(k[15], 1);
    EXPECT_EQ(k.tab, 1);
    // Six keys are held but only five flags may be set, since F1 has none.
    int set = 0;
    for (int i = 0; i < KeyFlags::COUNT; ++i) set += k[i];
    EXPECT_EQ(set, 5);
    // This order ties each index to its key; moving an entry in KEY_CODES would make the flag
    // names report other keys.
    const int codes[KeyFlags::COUNT] = {SDLK_LEFT,   SDLK_RIGHT, SDLK_UP,     SDLK_DOWN, SDLK_a, SDLK_d,
                                        SDLK_w,      SDLK_s,     SDLK_p,      SDLK_o,    SDLK_f, SDLK_BACKSPACE,
                                        SDLK_RETURN, SDLK_SPACE, SDLK_ESCAPE, SDLK_TAB};
    for (int i = 0; i < KeyFlags::COUNT; ++i) EXPECT_EQ(KEY_CODES[i], codes[i]) << i;
    MouseButtons b;
    // SDL's button mask has 1 for left, 2 for middle and 4 for right.
    fillMouseButtons(1 | 4, b);
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.middle, 0);
    EXPECT_EQ(b.right, 1);
}

}  // namespace

// Width and height are raised separately, to 320 and 240: 200 x 600 becomes 320 x 600. The line is
// empty when nothing had to change; otherwise it gives the size asked for, the minimum and the
// result.
TEST(WindowSizeTest, ASmallerSideIsRaisedAndALargerOneKept) {
    const struct {
        kw::WindowSize asked, allowed;
        const char* line;
    } cases[] = {
        {{800, 480}, {800, 480}, ""},
        {{320, 240}, {320, 240}, ""},
        {{319, 240}, {320, 240}, "Window 319 x 240 is below 320 x 240; opening at 320 x 240"},
        {{200, 600}, {320, 600}, "Window 200 x 600 is below 320 x 240; opening at 320 x 600"},
        {{1024, 100}, {1024, 240}, "Window 1024 x 100 is below 320 x 240; opening at 1024 x 240"},
        {{1, 1}, {320, 240}, "Window 1 x 1 is below 320 x 240; opening at 320 x 240"},
    };
    for (const auto& c : cases) {
        const kw::WindowSize allowed = kw::allowedWindowSize(c.asked);
        EXPECT_EQ(allowed.width, c.allowed.width) << c.asked.width;
        EXPECT_EQ(allowed.height, c.allowed.height) << c.asked.height;
        EXPECT_EQ(kw::windowSizeLine(c.asked, allowed), c.line);
    }
}
