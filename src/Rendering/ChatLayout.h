// Where the chat and the player list go on the screen, as pure functions of
// the window size and what they show: the heard lines at the lower left,
// wrapped to the window's width and stacked up from the bottom (the newest
// lowest; what does not fit below the stats drops off the top), the chat
// line along the bottom while it is open, its text scrolled so that the
// cursor shows, and the player list as a panel in the middle. Text is drawn
// at CHAT_TEXT_SCALE, twice that in windows CHAT_LARGE_HEIGHT high or more.
// No GL; ChatOverlay draws what these say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Rendering/HudLayout.h"
#include "World/IConnection.h"

namespace kw {

constexpr int32_t CHAT_LARGE_HEIGHT = 960;

// A line to show; marked ones (the server's own, the player's own name in
// the list) are drawn in another colour.
struct ShownLine {
    std::string text;
    bool marked = false;
};

// One row of text at window pixel (x, y), its glyphs' lower left.
struct TextRow {
    int32_t x = 0, y = 0;
    std::string text;
    bool marked = false;
};

// 1, or 2 in a window CHAT_LARGE_HEIGHT high or more.
int32_t chatTextScale(int32_t windowH);
// Rows of at most `columns` characters: broken after the last space that
// fits, else cut; never an empty row for a non-empty line.
std::vector<std::string> wrapChatText(const std::string& text, size_t columns);

// The line being typed, as the chat line shows it.
struct TypedLine {
    std::string text;
    size_t cursor = 0;  // characters before the cursor
};

struct ChatView {
    int32_t scale = 1;
    std::vector<TextRow> rows;  // the heard lines, top row first
    bool open = false;
    ScreenRect backdrop;  // dimmed behind the lines and the chat line while open
    ScreenRect field;     // the chat line's box while open
    TextRow typed;        // as much of the typed text as fits, the cursor inside
    TextRow cursor;       // an underscore under the cursor's place
};
// typing: the line being typed, null while the chat line is closed.
ChatView chatView(int32_t windowW, int32_t windowH, const std::vector<ShownLine>& lines, const TypedLine* typing);

struct PlayerListView {
    int32_t scale = 1;
    ScreenRect panel;           // dimmed behind the rows
    std::vector<TextRow> rows;  // the server's row first, then one per player
};
// The server's name with "count/max", then each player's name with the
// round trip ("42 ms"); the player's own row marked. Players that do not fit
// in the window end in a "+N more" row.
PlayerListView playerListView(int32_t windowW, int32_t windowH, const Roster& roster);

}  // namespace kw
