/*
 * Drives a text field and the translation of key presses into typed text or editing keys, with no
 * window needed. The editing cases are tables: a row's steps run in order on a new field, and the
 * text and cursor are compared only at the end. The other field tests also check the returned
 * flag, which tells whether a call changed anything.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/TextField.h"
#include "Framework/TextInput.h"

using kw::EditKey;
using kw::TextField;

namespace {

// One step of typing: text to type, or a key.
struct Step {
    // Null marks a key step. Only then is the key read, so text steps leave it as {}.
    const char* typed;
    EditKey key;
};
constexpr const char* KEY = nullptr;

// The results of type and edit are dropped here, so a row may contain steps that do nothing, such
// as Delete at the end of the text.
void run(TextField& field, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (s.typed) {
            field.type(s.typed);
        } else {
            field.edit(s.key);
        }
    }
}

}  // namespace

TEST(TextField, EditingKeysMoveAndDeleteAroundTheCursor) {
    const struct {
        std::vector<Step> steps;
        const char* text;
        size_t cursor;
    } cases[] = {
        {{{"abc", {}}}, "abc", 3},
        {{{"abc", {}}, {KEY, EditKey::Backspace}}, "ab", 2},
        {{{"abc", {}}, {KEY, EditKey::Left}, {KEY, EditKey::Backspace}}, "ac", 1},
        {{{"abc", {}}, {KEY, EditKey::Left}, {KEY, EditKey::Delete}}, "ab", 2},
        {{{"abc", {}}, {KEY, EditKey::Delete}}, "abc", 3},
        {{{"abc", {}}, {KEY, EditKey::Home}, {KEY, EditKey::Backspace}}, "abc", 0},
        {{{"abc", {}}, {KEY, EditKey::Home}, {KEY, EditKey::Delete}}, "bc", 0},
        {{{"abc", {}}, {KEY, EditKey::Home}, {"x", {}}}, "xabc", 1},
        {{{"abc", {}}, {KEY, EditKey::Home}, {KEY, EditKey::Right}, {"-", {}}, {KEY, EditKey::End}, {"!", {}}},
         "a-bc!",
         5},
        {{{KEY, EditKey::Left}, {KEY, EditKey::Backspace}, {KEY, EditKey::Delete}}, "", 0},
        {{{"ab", {}}, {KEY, EditKey::Right}, {KEY, EditKey::Right}}, "ab", 2},
    };
    for (const auto& c : cases) {
        // 16 is more than any row types, so the limit plays no part in these cases.
        TextField field(16);
        run(field, c.steps);
        EXPECT_EQ(field.text(), c.text);
        EXPECT_EQ(field.cursor(), c.cursor) << c.text;
    }
}

TEST(TextField, OnlyPrintableCharactersGoInAndTheLimitHolds) {
    TextField field(8);
    // True means that something went in, even though other bytes of the same call were dropped.
    EXPECT_TRUE(field.type("a\nb\tc\x1b[31md\x7f\xc3\xa4"));
    EXPECT_EQ(field.text(), "abc[31md");  // the escape, the tab, DEL and UTF-8 bytes dropped; 8 kept
    EXPECT_FALSE(field.type("e"));
    EXPECT_EQ(field.text().size(), 8u);
    field.edit(EditKey::Home);
    EXPECT_FALSE(field.type("z"));  // full: nothing moves aside
    EXPECT_EQ(field.cursor(), 0u);
    EXPECT_TRUE(field.edit(EditKey::Delete));
    // Delete made room for one character, so the first z goes in at the cursor, the second is
    // dropped, and the call still returns true.
    EXPECT_TRUE(field.type("zz"));
    EXPECT_EQ(field.text(), "zbc[31md");
}

TEST(TextField, SetTextFiltersAndClipsAndAMaskedFieldShowsStars) {
    TextField password(5, true);
    // The literal is split because a hex escape takes every hex digit after it: joined, \x01 and
    // the c would become one character and the c would be lost.
    password.setText(
        "se\x01"
        "cret!");
    EXPECT_EQ(password.text(), "secre");
    EXPECT_EQ(password.cursor(), 5u);
    EXPECT_EQ(password.shown(), "*****");
    TextField plain(30);
    plain.setText("127.0.0.1:27360");
    EXPECT_EQ(plain.shown(), "127.0.0.1:27360");
    // setText left the cursor at the end, so End has nothing to move and returns false.
    EXPECT_FALSE(plain.edit(EditKey::End));
    EXPECT_TRUE(plain.edit(EditKey::Home));
}

namespace {

TEST(TextInput, KeyPressesBecomeTypedCharactersOrEditingKeys) {
    struct Case {
        int sym, modifiers;
        uint16_t unicode;
        const char* typed;
        std::vector<EditKey> edits;
        bool carries;
    };
    const Case cases[] = {
        {SDLK_t, 0, 't', "t", {}, true},
        {SDLK_SLASH, 0, '/', "/", {}, true},
        {SDLK_1, KMOD_LSHIFT, '!', "!", {}, true},
        {SDLK_PAGEUP, 0, 0, "", {EditKey::PageUp}, true},
        {SDLK_PAGEDOWN, 0, 0, "", {EditKey::PageDown}, true},
        {SDLK_TAB, 0, '\t', "", {EditKey::Tab}, true},
        {SDLK_TAB, KMOD_LSHIFT, '\t', "", {EditKey::BackTab}, true},
        {SDLK_RETURN, 0, '\r', "", {EditKey::Enter}, true},
        {SDLK_ESCAPE, 0, 27, "", {}, false},
        {SDLK_F2, 0, 0, "", {}, false},
        {SDLK_a, 0, 0xE4, "", {}, false},
    };
    for (const Case& c : cases) {
        std::string typed;
        std::vector<EditKey> edits;
        // Both outputs start empty for each row, so what they hold afterwards came from this press
        // alone.
        EXPECT_EQ(kw::textOfKeyPress(c.sym, c.modifiers, c.unicode, typed, edits), c.carries) << c.sym;
        EXPECT_EQ(typed, c.typed) << c.sym;
        EXPECT_EQ(edits, c.edits) << c.sym;
    }
}

}  // namespace
