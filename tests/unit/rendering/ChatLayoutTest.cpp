// Where the chat and the player list go, at the window sizes a player may
// choose: every text inside the window and below the stats, rows apart,
// the newest line lowest, the cursor inside the chat line, the list's rows
// inside its panel; and the wrapping of long lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rendering/ChatLayout.h"

namespace {

using kw::ChatView;
using kw::PlayerListView;
using kw::ShownLine;
using kw::TextRow;

struct Size {
    int32_t w, h;
};
// Besides common shapes the set has a narrow tall window (320 x 600) and a wide short one (1280 x
// 240), so each side is tried small while the other is not.
const Size SIZES[] = {{320, 240}, {400, 300}, {800, 480}, {1024, 768}, {1920, 1080}, {320, 600}, {1280, 240}};

// The glyphs' box of a row at the layout's scale: 10 pixels square, 11 apart.
struct Box {
    int32_t x0, y0, x1, y1;
};
// y grows upwards, so y0 is the row's lower edge. The width leaves out the gap after the last
// glyph: five characters at scale 2 span 5 * 22 - 2 = 108 pixels. Empty text gets width 0, where
// the formula alone would go negative.
Box boxOf(const TextRow& r, int32_t scale) {
    const int32_t n = static_cast<int32_t>(r.text.size());
    return {r.x, r.y, r.x + (n > 0 ? n * 11 * scale - scale : 0), r.y + 10 * scale};
}
bool inside(const Box& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1;
}

// The number keeps the messages apart, and every third one, from the first on, is marked.
std::vector<ShownLine> heard(int count, const std::string& text) {
    std::vector<ShownLine> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) lines.push_back(ShownLine{"<Bob> " + std::to_string(i) + " " + text, i % 3 == 0});
    return lines;
}

// A run of 100 characters is 1099 pixels wide at scale 1, so in a 320 pixel window the messages
// must wrap and the chat line can show only part of its text.
TEST(ChatLayout, TheLinesAndTheChatLineFitEveryWindow) {
    const std::string longest(100, 'w');
    for (const Size& s : SIZES) {
        // The cursor index counts the characters before it, so 100 puts it after the last one.
        const kw::TypedLine typing{std::string(100, 'x'), 100};
        for (const bool open : {false, true}) {
            const ChatView v = kw::chatView(s.w, s.h, heard(8, longest), open ? &typing : nullptr);
            const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h) + (open ? " open" : "");
            // An assertion rather than an expectation, because back() below needs at least one
            // row.
            ASSERT_FALSE(v.rows.empty()) << at;
            // Below the notice line under the stats (its glyphs start 120 pixels from the top).
            const int32_t top = s.h - 120;
            for (size_t i = 0; i < v.rows.size(); ++i) {
                const Box b = boxOf(v.rows[i], v.scale);
                EXPECT_TRUE(inside(b, 0, 0, s.w, top)) << at << " row " << i;
                if (i > 0) {
                    // Rows are stored from the top down, so the row before is the higher one and
                    // its lower edge must clear this row's upper edge. At scale 1 a step of 12
                    // with glyphs 10 tall leaves exactly 2.
                    EXPECT_GE(v.rows[i - 1].y - b.y1, 2) << at << " rows overlap at " << i;
                }
            }
            EXPECT_NE(v.rows.back().text.find("www"), std::string::npos) << at << ": the newest line lowest";
            if (!open) continue;
            const kw::ScreenRect& f = v.field;
            EXPECT_TRUE(inside(boxOf(v.typed, v.scale), f.x, f.y, f.x + f.width, f.y + f.height)) << at;
            EXPECT_TRUE(inside(boxOf(v.cursor, v.scale), f.x, f.y, f.x + f.width, f.y + f.height))
                << at << ": the cursor after 100 characters shows";
            EXPECT_GE(f.x, 0);
            EXPECT_LE(f.x + f.width, s.w);
            // The last row is the lowest, so this one check covers the rows above it too.
            EXPECT_GT(v.rows.back().y, f.y + f.height) << at << ": the lines stand above the chat line";
            EXPECT_EQ(v.typed.text.back(), 'x');
        }
    }
}

// At scale 1 the chat line keeps 4 pixels from the sides, which leaves 400 - 2 * 4 = 392, and is
// 14 high: a glyph with 2 pixels above and below. It ends at y 18, the newest row starts at 20 and
// the older one at 20 + 12 = 32.
TEST(ChatLayout, PinnedPlacesInA400By300Window) {
    const kw::TypedLine typing{"Hello", 2};
    const ChatView v = kw::chatView(400, 300, {ShownLine{"<Ada> hi", false}, ShownLine{"* Bob joined", true}}, &typing);
    EXPECT_EQ(v.scale, 1);
    ASSERT_EQ(v.rows.size(), 2u);
    EXPECT_EQ(v.rows[0].text, "<Ada> hi");
    EXPECT_EQ(v.rows[0].x, 4);
    EXPECT_EQ(v.rows[0].y, 32);
    EXPECT_EQ(v.rows[1].y, 20);
    EXPECT_TRUE(v.rows[1].marked);
    EXPECT_EQ(v.field, (kw::ScreenRect{4, 4, 392, 14}));
    EXPECT_EQ(v.typed.x, 6);
    EXPECT_EQ(v.typed.y, 6);
    EXPECT_EQ(v.cursor.x, 28) << "two characters in";
    // At scale 2 the margin of 4 becomes 8. With no chat line to clear, the newest row sits right
    // on that margin.
    const ChatView big = kw::chatView(1920, 1080, {ShownLine{"<Ada> hi", false}}, nullptr);
    EXPECT_EQ(big.scale, 2);
    EXPECT_EQ(big.rows[0].x, 8);
    EXPECT_EQ(big.rows[0].y, 8);
}

TEST(ChatLayout, WhatDoesNotFitDropsOffTheTopAndAClosedChatWithNoLinesShowsNothing) {
    // 320 x 240, closed: rows from 4 up by 12 with their tops below 118: nine.
    const ChatView v = kw::chatView(320, 240, heard(8, std::string(60, 'a')), nullptr);
    // Each message has 68 characters, 747 pixels, so it needs at least three rows here and the
    // eight cannot all fit. The ninth row starts at 4 + 8 * 12 = 100 and ends at 110; a tenth
    // would end at 122, above the limit.
    ASSERT_EQ(v.rows.size(), 9u);
    EXPECT_EQ(v.rows.front().y, 100);
    EXPECT_EQ(v.rows.back().y, 4);
    const ChatView none = kw::chatView(320, 240, {}, nullptr);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_FALSE(none.open);
}

TEST(ChatLayout, LongLinesBreakAfterTheLastSpaceThatFitsElseAreCut) {
    struct Case {
        const char* text;
        size_t columns;
        std::vector<std::string> rows;
    };
    // The space at a break is dropped, even when it is the first character past the limit, as in
    // "hello world" at 5. In "a bcdefgh" at 4 the first row ends at the space, and the rest has
    // none, so it is cut every 4 characters. Empty text still gives one empty row.
    const Case cases[] = {
        {"", 5, {""}},
        {"abc", 5, {"abc"}},
        {"abcde", 5, {"abcde"}},
        {"ab cd ef", 5, {"ab cd", "ef"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"hello world", 5, {"hello", "world"}},
        {"a bcdefgh", 4, {"a", "bcde", "fgh"}},
    };
    for (const Case& c : cases) EXPECT_EQ(kw::wrapChatText(c.text, c.columns), c.rows) << c.text;
}

kw::Roster roster(int players) {
    kw::Roster r;
    r.serverName = "Kwaderholm at the lake";
    r.maxPlayers = 128;
    // Round trip times are 0, 7, 14 and so on, and the own row is the second player, so a roster
    // of one has no own row.
    for (int i = 0; i < players; ++i)
        r.players.push_back(kw::RosterLine{"Player" + std::to_string(i), static_cast<uint32_t>(i * 7), i == 1});
    return r;
}

TEST(PlayerListLayout, ServerRowThenPlayersInsideThePanelAtEverySize) {
    for (const Size& s : SIZES) {
        for (const int players : {1, 3, 128}) {
            const PlayerListView v = kw::playerListView(s.w, s.h, roster(players));
            const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h) + " " + std::to_string(players);
            const kw::ScreenRect& p = v.panel;
            EXPECT_GE(p.x, 0) << at;
            EXPECT_GE(p.y, 0) << at;
            EXPECT_LE(p.x + p.width, s.w) << at;
            EXPECT_LE(p.y + p.height, s.h) << at;
            for (const TextRow& r : v.rows)
                EXPECT_TRUE(inside(boxOf(r, v.scale), p.x, p.y, p.x + p.width, p.y + p.height)) << at << " " << r.text;
            // The count is the full number of players, also when the panel is too short to list
            // them.
            EXPECT_EQ(v.rows[1].text, std::to_string(players) + "/128") << at;
        }
    }
}

// Rows come in pairs: server name and count, then name and time for each player, so player i is at
// 2 + 2 * i and 3 + 2 * i.
TEST(PlayerListLayout, NamesRoundTripsAndTheOwnRowMarked) {
    const PlayerListView v = kw::playerListView(800, 480, roster(3));
    std::vector<std::string> texts;
    for (const TextRow& r : v.rows) texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Kwaderholm at the lake", "3/128", "Player0", "0 ms", "Player1", "7 ms",
                                               "Player2", "14 ms"}));
    EXPECT_FALSE(v.rows[2].marked);
    EXPECT_TRUE(v.rows[4].marked) << "the player's own row";
    EXPECT_TRUE(v.rows[5].marked);
    EXPECT_EQ(v.rows[3].y, v.rows[2].y) << "the time beside the name";
    EXPECT_EQ(v.rows[2].y - v.rows[4].y, 12);
    // "0 ms" has 4 characters and "14 ms" has 5, so equal right edges need different x values.
    EXPECT_EQ(v.rows[3].x + 4 * 11, v.rows[7].x + 5 * 11) << "times end at one edge";
}

TEST(PlayerListLayout, PlayersThatDoNotFitEndInAMoreRow) {
    // 320 x 240: (240 - 8 - 8 + 2) / 12 = 18 rows: the server, 16 players, "+112 more".
    const PlayerListView v = kw::playerListView(320, 240, roster(128));
    ASSERT_GE(v.rows.size(), 2u);
    // 128 players less the 16 listed leave 112.
    EXPECT_EQ(v.rows.back().text, "+112 more");
    // The last row is a single text, and before it come Player15's time and then the name, hence 3
    // from the end.
    EXPECT_EQ(v.rows[v.rows.size() - 3].text, "Player15");
}

}  // namespace
