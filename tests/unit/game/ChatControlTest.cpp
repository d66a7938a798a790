// The chat keys in play: which presses open the chat line, what goes into
// it and what is sent, and which held keys play may act on while it is open
// and after it closed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "States/ChatControl.h"

namespace {

using kw::ChatControl;
using kw::EditKey;
using kw::KeyFlags;

// Each test drives one ChatControl by two routes: press takes typed text and editing keys,
// playKeys takes the flags of the keys held in a frame and returns those play may act on. Both
// change whether the line is open, so the order of calls matters. typeText presses one character
// at a time and returns the last press's result alone, so a line sent halfway through the text
// would go unnoticed; key presses one editing key with no text. The results are read back through
// isOpen, typed, listShown and lines.
std::optional<std::string> typeText(ChatControl& c, const std::string& text) {
    std::optional<std::string> sent;
    for (char ch : text) sent = c.press(std::string(1, ch), {});
    return sent;
}
std::optional<std::string> key(ChatControl& c, EditKey k) { return c.press("", {k}); }

// Adds up every flag by index, so a sum of 0 proves that no key got through, even one the test
// does not name.
int heldCount(const KeyFlags& k) {
    int n = 0;
    for (int i = 0; i < KeyFlags::COUNT; ++i) n += k[i];
    return n;
}

TEST(ChatControl, TOpensAnEmptyLineAndSlashOpensItWithTheSlash) {
    struct Case {
        const char* opener;
        const char* typedAfter;
        const char* sent;
    };
    const Case cases[] = {
        {"t", "Hello, world: 1+1=2!", "Hello, world: 1+1=2!"},
        {"/", "kick Bob", "/kick Bob"},
    };
    for (const Case& c : cases) {
        ChatControl chat;
        EXPECT_FALSE(chat.isOpen());
        // The opening press is not typed for "t" but is for "/": "kick Bob" goes out as "/kick
        // Bob".
        chat.press(c.opener, {});
        ASSERT_TRUE(chat.isOpen()) << c.opener;
        EXPECT_FALSE(typeText(chat, c.typedAfter));
        EXPECT_EQ(key(chat, EditKey::Enter), std::optional<std::string>(c.sent)) << c.opener;
        EXPECT_FALSE(chat.isOpen()) << "Enter closes the line";
    }
}

TEST(ChatControl, LettersOtherThanTAndKeysOpenNothingWhileClosed) {
    ChatControl chat;
    // The capital T is here because the opener is matched by case. One chat serves the whole loop,
    // so every press starts from a line that stayed closed.
    for (const char* s : {"w", "T", "g", "h", "y", " "}) {
        chat.press(s, {});
        EXPECT_FALSE(chat.isOpen()) << s;
    }
    for (EditKey k : {EditKey::Enter, EditKey::Tab, EditKey::PageUp, EditKey::Backspace}) {
        EXPECT_FALSE(key(chat, k));
        EXPECT_FALSE(chat.isOpen());
    }
}

TEST(ChatControl, AnEmptyLineSendsNothingAndTheLineHoldsAHundredCharacters) {
    ChatControl chat;
    chat.press("t", {});
    // Enter on an empty line returns nothing yet still closes it, so the next "t" opens a line
    // instead of being typed into one.
    EXPECT_FALSE(key(chat, EditKey::Enter));
    EXPECT_FALSE(chat.isOpen());
    chat.press("t", {});
    // Of 120 characters 100 stay. Backspace leaves 99, y takes the hundredth place and z is
    // dropped, which gives 99 x and one y.
    typeText(chat, std::string(120, 'x'));
    key(chat, EditKey::Backspace);
    typeText(chat, "yz");
    EXPECT_EQ(key(chat, EditKey::Enter), std::optional<std::string>(std::string(99, 'x') + "y"));
}

TEST(ChatControl, EditingKeysEditTheLineAndTIsALetterInIt) {
    ChatControl chat;
    chat.press("t", {});
    typeText(chat, "tat");
    // Home puts the cursor at 0 and Delete takes the t after it, so "tat" becomes "at". The slash
    // then goes in at 0 and leaves the cursor at 1.
    key(chat, EditKey::Home);
    key(chat, EditKey::Delete);
    typeText(chat, "/");
    EXPECT_EQ(chat.typed()->text, "/at");
    EXPECT_EQ(chat.typed()->cursor, 1u);
    EXPECT_EQ(key(chat, EditKey::Enter), std::optional<std::string>("/at"));
    // typed() holds a line only while the chat is open, so check it before dereferencing it.
    EXPECT_FALSE(chat.typed());
}

TEST(ChatControl, PlayKeysStandDownWhileOpenAndWaitForReleaseAfterwards) {
    ChatControl chat;
    KeyFlags held;
    held.w = 1;
    EXPECT_EQ(chat.playKeys(held).w, 1) << "closed: play walks";
    chat.press("t", {});
    // w is still down from above, so seven flags are set and all must come back as 0.
    held.a = held.space = held.o = held.backspace = held.p = held.f = 1;
    EXPECT_EQ(heldCount(chat.playKeys(held)), 0) << "open: no play key acts";
    // Enter sends; it and the letters still down wait for their release.
    held = KeyFlags();
    held.enter = held.w = 1;
    typeText(chat, "hi");
    EXPECT_EQ(key(chat, EditKey::Enter), std::optional<std::string>("hi"));
    EXPECT_EQ(heldCount(chat.playKeys(held)), 0) << "the Enter that sent opens no picker";
    held.w = 0;
    // This call is needed: playKeys has to see a frame with w up before w counts again. Enter
    // stays down and stays blocked, which shows that each key waits for its own release.
    EXPECT_EQ(heldCount(chat.playKeys(held)), 0);
    held.w = 1;
    EXPECT_EQ(chat.playKeys(held).w, 1) << "w pressed again walks";
    EXPECT_EQ(chat.playKeys(held).enter, 0) << "Enter is still the one that sent";
    held.enter = 0;
    // The result does not matter here; the call lets the control see Enter released.
    chat.playKeys(held);
    held.enter = 1;
    EXPECT_EQ(chat.playKeys(held).enter, 1);
}

TEST(ChatControl, EscapeClosesTheLineAndReachesPlayOnlyWhenPressedAgain) {
    ChatControl chat;
    chat.press("t", {});
    typeText(chat, "never sent");
    KeyFlags held;
    held.escape = 1;
    // Escape works through playKeys, not press: the call that sees it closes the line and also
    // holds it back from play.
    EXPECT_EQ(heldCount(chat.playKeys(held)), 0);
    EXPECT_FALSE(chat.isOpen());
    EXPECT_EQ(chat.playKeys(held).escape, 0) << "the same Escape opens no pause screen";
    chat.playKeys(KeyFlags());
    EXPECT_EQ(chat.playKeys(held).escape, 1) << "the next Escape does";
    chat.press("t", {});
    EXPECT_EQ(chat.typed()->text, "") << "a closed line is forgotten";
}

TEST(ChatControl, TabHeldShowsThePlayerListOnlyWhileTheLineIsClosed) {
    ChatControl chat;
    KeyFlags held;
    held.tab = 1;
    // listShown follows the flags last given to playKeys, so each check needs such a call first.
    chat.playKeys(held);
    EXPECT_TRUE(chat.listShown());
    chat.playKeys(KeyFlags());
    EXPECT_FALSE(chat.listShown()) << "released: the list goes";
    chat.press("t", {});
    chat.playKeys(held);
    EXPECT_FALSE(chat.listShown());
}

TEST(ChatControl, PageUpAndDownScrollTheKeptLinesWhileOpen) {
    ChatControl chat;
    // With the server line this makes 21 entries, all heard at 0 ms. At 20000 ms they are too old
    // to show on a closed chat.
    for (int i = 0; i < 20; ++i) chat.hear(kw::ChatEntry{false, "Ada", std::to_string(i)}, 0);
    chat.hear(kw::ChatEntry{true, "", "Bob joined"}, 0);
    // Had this press scrolled the closed chat, the first page after opening would not end with the
    // newest line.
    key(chat, EditKey::PageUp);
    EXPECT_TRUE(chat.lines().shown(20000).empty()) << "closed, old lines are gone and Page Up does nothing";
    chat.press("t", {});
    std::vector<kw::ShownLine> page = chat.lines().shown(20000);
    ASSERT_EQ(page.size(), 8u);
    EXPECT_EQ(page.back().text, "* Bob joined");
    EXPECT_TRUE(page.back().marked);
    EXPECT_FALSE(page.front().marked);
    // A page is eight lines. The first shows entries 13 to 20, the last being Bob's; one page back
    // shows 5 to 12.
    key(chat, EditKey::PageUp);
    page = chat.lines().shown(20000);
    EXPECT_EQ(page.front().text, "<Ada> 5");
    EXPECT_EQ(page.back().text, "<Ada> 12");
    key(chat, EditKey::PageDown);
    EXPECT_EQ(chat.lines().shown(20000).back().text, "* Bob joined");
    EXPECT_EQ(chat.typed()->text, "") << "scrolling types nothing";
}

}  // namespace
