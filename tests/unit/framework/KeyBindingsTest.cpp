#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Framework/KeyBindings.h"

using namespace kw;

namespace {

// SDL's names of a few keys, as the game's lookup gives them.
const std::map<std::string, int32_t> NAMES = {{"w", 'w'},           {"a", 'a'},    {"i", 'i'},
                                              {"up", 273},          {"space", 32}, {"left shift", 304},
                                              {"right shift", 303}, {"f2", 283},   {"tab", 9}};

std::optional<int32_t> named(const std::string& n) {
    const auto it = NAMES.find(n);
    return it == NAMES.end() ? std::nullopt : std::optional<int32_t>(it->second);
}

std::string nameOf(int32_t key) {
    for (const auto& [n, k] : NAMES)
        if (k == key) return n;
    return "key" + std::to_string(key);
}

}  // namespace

TEST(KeyBindings, TheGamesOwnKeysWithoutAFile) {
    const KeyBindings b = KeyBindings::defaults();
    EXPECT_EQ(b.keysOf(Action::Forward), (std::vector<int32_t>{'w', 273}));
    EXPECT_EQ(b.keysOf(Action::Sneak), (std::vector<int32_t>{303, 304}));
    EXPECT_EQ(b.keysOf(Action::Picker), (std::vector<int32_t>{8, 13}));
    EXPECT_EQ(b.actionOf(' '), Action::Jump);
    EXPECT_EQ(b.actionOf('9'), Action::Slot9);
    EXPECT_EQ(b.actionOf(292), Action::Fullscreen);
    EXPECT_FALSE(b.actionOf('q'));
    EXPECT_FALSE(b.actionOf(-1));
    EXPECT_FALSE(b.actionOf(100000));
    EXPECT_EQ(actionNamed("turn_left"), Action::TurnLeft);
    EXPECT_STREQ(actionName(Action::ReleaseMouse), "release_mouse");
    EXPECT_FALSE(actionNamed("Forward"));
}

TEST(KeyBindings, AFileNamesAnActionsKeysAndTheLaterLineWins) {
    std::vector<std::string> skipped;
    const KeyBindings b = parseKeyBindings(
        "forward i\n"
        "# a comment\n"
        "jump w\n"           // w leaves forward's defaults (already cleared) for jump
        "fly\n"              // no key
        "dance space\n"      // no such action
        "sneak caps lock\n"  // no such key
        "left a\r\n"
        "back a\n"  // a named twice: the later line has it
        "screenshot tab\n",
        named, skipped);
    EXPECT_EQ(b.keysOf(Action::Forward), (std::vector<int32_t>{'i'}));
    EXPECT_EQ(b.keysOf(Action::Jump), (std::vector<int32_t>{'w'}));
    EXPECT_EQ(b.keysOf(Action::Back), (std::vector<int32_t>{'a'}));
    EXPECT_TRUE(b.keysOf(Action::Left).empty());
    EXPECT_EQ(b.keysOf(Action::Screenshot), (std::vector<int32_t>{9}));
    EXPECT_TRUE(b.keysOf(Action::Players).empty());                        // its tab went to the screenshot
    EXPECT_EQ(b.keysOf(Action::Sneak), (std::vector<int32_t>{303, 304}));  // untouched by a skipped line
    EXPECT_EQ(b.actionOf(273), std::nullopt);                              // up was forward's, which now has i alone
    EXPECT_EQ(skipped,
              (std::vector<std::string>{"line 4: unknown key", "line 5: unknown action", "line 6: unknown key"}));
}

TEST(KeyBindings, AMovedKeyTellsWhereItCameFromAndAFileReadsBackTheSame) {
    KeyBindings b = KeyBindings::defaults();
    EXPECT_EQ(b.bind('w', Action::Jump), Action::Forward);
    EXPECT_EQ(b.bind('w', Action::Jump), std::nullopt);
    EXPECT_EQ(b.bind('q', Action::Fly), std::nullopt);
    EXPECT_EQ(b.bind('2', Action::Slot1), Action::Slot2);  // slot 2 is left without a key
    const std::string text = encodeKeyBindings(b, nameOf);
    EXPECT_NE(text.find("jump space\njump w\n"), std::string::npos);
    EXPECT_EQ(text.find("forward w\n"), std::string::npos);
    EXPECT_NE(text.find("slot2 none\n"), std::string::npos);
    std::vector<std::string> skipped;
    const KeyBindings back = parseKeyBindings(
        text,
        [](const std::string& n) -> std::optional<int32_t> {
            if (n.rfind("key", 0) == 0) return std::stoi(n.substr(3));
            return named(n);
        },
        skipped);
    EXPECT_TRUE(skipped.empty());
    for (size_t a = 0; a < ACTION_COUNT; ++a)
        EXPECT_EQ(back.keysOf(Action(a)), b.keysOf(Action(a))) << actionName(Action(a));
}

// The frame's held actions follow the bindings, not the keys' letters.
TEST(KeyBindings, HeldKeysAskForTheActionsTheyAreBoundTo) {
    KeyBindings b = KeyBindings::defaults();
    b.clear(Action::Forward);
    b.bind('i', Action::Forward);
    std::array<uint8_t, 323> state{};  // SDL 1.2's key-state array is this long
    state['w'] = state['i'] = state[304] = state[322] = 1;
    const HeldActions held = heldActions(state.data(), int32_t(state.size()), b);
    EXPECT_TRUE(held[Action::Forward]);
    EXPECT_TRUE(held[Action::Sneak]);
    int count = 0;
    for (uint8_t h : held.held) count += h;
    EXPECT_EQ(count, 2) << "w is no one's now, 322 no one's ever";
    // A state array shorter than a bound key's code reads no further than its end.
    const HeldActions shortState = heldActions(state.data(), 200, b);
    EXPECT_TRUE(shortState[Action::Forward]);
    EXPECT_FALSE(shortState[Action::Sneak]);
}
