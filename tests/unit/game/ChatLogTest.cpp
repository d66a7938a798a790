// The chat as the player sees it: which lines show when, the typed line,
// and scrolling back through the kept lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "States/ChatLog.h"

namespace {

using Lines = std::vector<std::string>;

// Feeds a ChatLog entries with their arrival time in milliseconds and asks for the lines visible
// at a chosen time, so no test waits on a clock. While closed, age and a limit of eight decide
// what shows; open shows kept lines of any age, and paging moves through them. said builds a
// player's line; the server's lines set the first field to true.
kw::ChatEntry said(const std::string& from, const std::string& text) { return kw::ChatEntry{false, from, text}; }

TEST(ChatLog, LinesShowAsPlayersAndServerLinesApart) {
    kw::ChatLog log;
    log.add(said("Ada", "hi, all!"), 0);
    log.add(kw::ChatEntry{true, "", "Bob joined"}, 0);
    EXPECT_EQ(log.visible(0), (Lines{"<Ada> hi, all!", "* Bob joined"}));
}

TEST(ChatLog, EachLineShowsForTenSecondsAndAtMostEightAtOnce) {
    kw::ChatLog log;
    for (int i = 0; i < 10; ++i) log.add(said("Ada", std::to_string(i)), static_cast<uint32_t>(i) * 1000);
    const Lines shown = log.visible(9000);
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown.front(), "<Ada> 2");
    EXPECT_EQ(shown.back(), "<Ada> 9");
    EXPECT_EQ(log.visible(11999).front(), "<Ada> 2");
    EXPECT_EQ(log.visible(12000).front(), "<Ada> 3") << "line 2 came at 2 s and is gone at 12 s";
    EXPECT_TRUE(log.visible(19000).empty());
}

TEST(ChatLog, OpenShowsTheKeptLinesWhateverTheirAgeAndScrolls) {
    kw::ChatLog log;
    for (int i = 0; i < 60; ++i) log.add(said("Ada", std::to_string(i)), 0);
    EXPECT_EQ(log.size(), 50u) << "the last fifty are kept";
    log.open(false);
    EXPECT_EQ(log.visible(100000).back(), "<Ada> 59");
    log.pageUp();
    EXPECT_EQ(log.visible(100000).back(), "<Ada> 51");
    // Ten more pages would pass the oldest line, so scrolling stops at 10 to 17. One page down
    // from there starts at 18.
    for (int i = 0; i < 10; ++i) log.pageUp();
    EXPECT_EQ(log.visible(100000).front(), "<Ada> 10") << "no farther back than the oldest kept";
    log.pageDown();
    EXPECT_EQ(log.visible(100000).front(), "<Ada> 18");
    for (int i = 0; i < 10; ++i) log.pageDown();
    EXPECT_EQ(log.visible(100000).back(), "<Ada> 59");
    log.close();
    EXPECT_TRUE(log.visible(100000).empty());
}

TEST(ChatLog, TheTypedLineIsSentOnceAndTheLineCloses) {
    kw::ChatLog log;
    log.open(true);
    EXPECT_EQ(log.field().text(), "/");
    // The newline and the escape character are dropped and the text after them still goes in.
    log.field().type("me waves\n\x1b!");
    EXPECT_EQ(log.field().text(), "/me waves!") << "only printable characters go in";
    EXPECT_EQ(log.submit(), std::optional<std::string>("/me waves!"));
    EXPECT_FALSE(log.isOpen());
    log.open(false);
    EXPECT_EQ(log.submit(), std::nullopt) << "an empty line is not sent";
    log.open(false);
    log.field().type(std::string(150, 'x'));
    EXPECT_EQ(log.field().text().size(), 100u);
}

}  // namespace
