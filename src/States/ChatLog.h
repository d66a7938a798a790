// The chat as a player sees it: the lines heard, each shown at the lower
// left for CHAT_SHOWN_MS after it came (the last CHAT_SHOWN_LINES), and,
// while the chat line is open, all of the last CHAT_KEPT_LINES with Page Up
// and Page Down scrolling through them. The line being typed is a
// TextField. Plain logic: the scene feeds it keys and the time, the HUD
// draws what it says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Framework/TextField.h"
#include "Rendering/ChatLayout.h"
#include "World/IConnection.h"

namespace kw {

constexpr size_t CHAT_SHOWN_LINES = 8;
constexpr uint32_t CHAT_SHOWN_MS = 10000;
constexpr size_t CHAT_KEPT_LINES = 50;
// A chat line holds at most this many characters (the server's limit).
constexpr size_t CHAT_LINE_CHARS = 100;

// A line as shown: "<Name> text", or "* text" for the server's own.
std::string chatText(const ChatEntry& e);

class ChatLog {
public:
    // A line heard at now.
    void add(const ChatEntry& e, uint32_t now);

    // Opens the line to type in; withSlash starts it with "/".
    void open(bool withSlash);
    void close();
    bool isOpen() const { return typing; }
    TextField& field() { return line; }
    const TextField& field() const { return line; }
    // Enter: the typed line to send (nothing when empty); the line closes.
    std::optional<std::string> submit();
    // Page Up (older) and Page Down (newer), a page of CHAT_SHOWN_LINES.
    void pageUp();
    void pageDown();

    // The lines to show at now, oldest first; the server's own marked.
    std::vector<ShownLine> shown(uint32_t now) const;
    // Their texts.
    std::vector<std::string> visible(uint32_t now) const;
    size_t size() const { return lines.size(); }

private:
    struct Line {
        ShownLine shown;
        uint32_t at = 0;
    };
    std::deque<Line> lines;
    TextField line{CHAT_LINE_CHARS};
    bool typing = false;
    size_t scroll = 0;  // lines back from the newest
};

}  // namespace kw
