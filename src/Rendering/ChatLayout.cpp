/*
 * Works out rows and boxes in window pixels, with y growing upwards from the bottom edge. Both
 * views first choose a text scale from the window's height, turn pixel widths into character
 * columns, and then place rows by multiples of the scaled advance and row height. The chat stacks
 * wrapped lines upwards from the bottom or from the open chat line; the player list sizes its
 * panel to its longest texts and centres it. Nothing is kept between calls.
 */
#include "Rendering/ChatLayout.h"

#include <algorithm>

namespace kw {

namespace {

// The font's metrics at scale 1 (Framework/SpriteBatch.h): a glyph 10 pixels
// square, the pen 11 on; rows 12 apart.
constexpr int32_t GLYPH_PX = 10, ADVANCE_PX = 11, ROW_PX = 12;

// How many characters fit in `width` pixels: the last glyph needs 10, not 11.
size_t columnsIn(int32_t width, int32_t scale) {
    // The gap after the last glyph is one scaled pixel, so adding it to the width makes the
    // division exact: 120 pixels at scale 1 give 121 / 11 = 11 columns, and 10 * 11 + 10 = 120. At
    // least 1, since wrapChatText would never advance with 0 columns.
    const int32_t n = (width + scale) / (ADVANCE_PX * scale);
    return static_cast<size_t>(std::max(1, n));
}

}  // namespace

int32_t chatTextScale(int32_t windowH) { return windowH >= CHAT_LARGE_HEIGHT ? 2 : 1; }

std::vector<std::string> wrapChatText(const std::string& text, size_t columns) {
    std::vector<std::string> rows;
    size_t at = 0;
    while (text.size() - at > columns) {
        // The search starts one past the row's last character, so a word that ends exactly at the
        // edge stays whole: "hello big world" at 9 columns gives "hello big" and "world". The
        // space itself is dropped.
        const size_t space = text.rfind(' ', at + columns);
        // A space at the row's very start, or one in an earlier row, would give no text to show;
        // the row is cut at full width instead.
        if (space != std::string::npos && space > at) {
            rows.push_back(text.substr(at, space - at));
            at = space + 1;
        } else {
            rows.push_back(text.substr(at, columns));
            at += columns;
        }
    }
    // An empty text still gives one empty row, while a text whose final space was just dropped
    // gets no extra one.
    if (at < text.size() || rows.empty()) rows.push_back(text.substr(at));
    return rows;
}

ChatView chatView(int32_t windowW, int32_t windowH, const std::vector<ShownLine>& lines, const TypedLine* typing) {
    ChatView v;
    const int32_t s = chatTextScale(windowH);
    v.scale = s;
    const int32_t margin = 4 * s, advance = ADVANCE_PX * s, row = ROW_PX * s, glyph = GLYPH_PX * s;
    // Below the stats and the notice line at the top left.
    const int32_t top = statsY(windowH, HUD_NOTICE_LINE) - 2;
    int32_t bottom = margin;
    if (typing) {
        v.open = true;
        v.field = ScreenRect{margin, margin, windowW - 2 * margin, glyph + 4 * s};
        v.backdrop = ScreenRect{0, 0, windowW, top};
        const size_t columns = columnsIn(v.field.width - 4 * s, s) - 1;  // one more for the cursor
        // Scrolls just far enough that the cursor lands in the column kept free for it: with 20
        // columns and the cursor at 25, the text starts at character 5 and the cursor stands at
        // column 20.
        const size_t first = typing->cursor > columns ? typing->cursor - columns : 0;
        v.typed = TextRow{v.field.x + 2 * s, v.field.y + 2 * s, typing->text.substr(first, columns), false};
        v.cursor = TextRow{v.typed.x + static_cast<int32_t>(typing->cursor - first) * advance, v.typed.y, "_", false};
        bottom = v.field.y + v.field.height + 2 * s;
    }
    // Counts the rows whose glyphs end at or below top: with top 100, bottom 20 and scale 1, 70 /
    // 12 + 1 = 6 rows, the highest from 80 to 90. Zero when not even one fits.
    const int32_t fit = top - glyph >= bottom ? (top - glyph - bottom) / row + 1 : 0;
    const size_t columns = columnsIn(windowW - 2 * margin, s);
    std::vector<TextRow> all;
    for (const ShownLine& line : lines)
        for (std::string& piece : wrapChatText(line.text, columns))
            all.push_back(TextRow{margin, 0, piece, line.marked});
    // The newest rows are at the end, so the oldest are dropped, possibly in the middle of a
    // wrapped line.
    const size_t kept = std::min(all.size(), static_cast<size_t>(fit));
    v.rows.assign(all.end() - static_cast<std::ptrdiff_t>(kept), all.end());
    for (size_t i = 0; i < kept; ++i) v.rows[i].y = bottom + static_cast<int32_t>(kept - 1 - i) * row;
    return v;
}

PlayerListView playerListView(int32_t windowW, int32_t windowH, const Roster& roster) {
    PlayerListView v;
    const int32_t s = chatTextScale(windowH);
    v.scale = s;
    const int32_t margin = 4 * s, pad = 4 * s, advance = ADVANCE_PX * s, row = ROW_PX * s, glyph = GLYPH_PX * s;
    struct Line {
        std::string left, right;
        bool marked;
    };
    std::vector<Line> lines;
    lines.push_back(Line{roster.serverName.empty() ? "Server" : roster.serverName,
                         std::to_string(roster.players.size()) + "/" + std::to_string(roster.maxPlayers), false});
    // The last row needs no gap after it, hence row - glyph is added back. At least 2 rows, so
    // that room is 1 or more and room - 1 below cannot wrap around.
    const int32_t fit = std::max(2, (windowH - 2 * margin - 2 * pad + row - glyph) / row);
    const size_t room = static_cast<size_t>(fit - 1);
    const size_t players = roster.players.size();
    // When not all fit, one row is given up for the count: 40 players in room for 37 list 36 and
    // "+4 more".
    const size_t listed = players <= room ? players : room - 1;
    for (size_t i = 0; i < listed; ++i) {
        const RosterLine& p = roster.players[i];
        lines.push_back(Line{p.name, std::to_string(p.roundTripMs) + " ms", p.own});
    }
    if (listed < players) lines.push_back(Line{"+" + std::to_string(players - listed) + " more", "", false});
    size_t leftCols = 0, rightCols = 0;
    for (const Line& l : lines) {
        leftCols = std::max(leftCols, l.left.size());
        rightCols = std::max(rightCols, l.right.size());
    }
    const size_t most = columnsIn(windowW - 2 * margin - 2 * pad, s);
    // A long server name gives way; the counts and times stay whole.
    leftCols = std::min(leftCols, most > rightCols + 2 ? most - rightCols - 2 : 1);
    const size_t columns = leftCols + 2 + rightCols;
    // One advance per column, less the gap after the last glyph.
    const int32_t width = static_cast<int32_t>(columns) * advance - s + 2 * pad;
    const int32_t height = static_cast<int32_t>(lines.size()) * row - (row - glyph) + 2 * pad;
    v.panel = ScreenRect{(windowW - width) / 2, (windowH - height) / 2, width, height};
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t y = v.panel.y + v.panel.height - pad - glyph - static_cast<int32_t>(i) * row;
        const int32_t x = v.panel.x + pad;
        v.rows.push_back(TextRow{x, y, lines[i].left.substr(0, leftCols), lines[i].marked});
        if (lines[i].right.empty()) continue;
        // Right-aligned: the text ends in the panel's last column whatever its length.
        const int32_t rightX = x + static_cast<int32_t>(columns - lines[i].right.size()) * advance;
        v.rows.push_back(TextRow{rightX, y, lines[i].right, lines[i].marked});
    }
    return v;
}

}  // namespace kw
