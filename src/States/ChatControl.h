// What the chat keys (ChatKeys.h) do in play with others. While the chat
// line is closed, t or / opens it and Tab held shows the player list; while
// it is open, what is typed goes into it, Enter sends it, Page Up and Page
// Down scroll and Escape closes it, and the play keys stand down. A key
// still held when the line closes (the Enter that sent, the Escape that
// closed, a letter typed last) acts in play only once it was released, so
// it neither opens the item picker nor the pause screen. Plain logic: the
// scene feeds it key presses, each frame's held keys and the lines heard;
// ChatLog keeps the lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Framework/Input.h"
#include "States/ChatLog.h"

namespace kw {

class ChatControl {
public:
    // One key press: its typed text or editing keys. The line to send when
    // Enter sent one (lines starting with '/' too: the server reads those).
    std::optional<std::string> press(const std::string& typed, const std::vector<EditKey>& edits);
    // One frame's held keys; what play may act on (none while the line is open).
    KeyFlags playKeys(const KeyFlags& held);

    bool isOpen() const { return log.isOpen(); }
    // Tab held with the line closed, as of the last playKeys.
    bool listShown() const { return listHeld; }
    void hear(const ChatEntry& e, uint32_t now) { log.add(e, now); }
    const ChatLog& lines() const { return log; }
    // What the chat line shows; null while it is closed.
    std::optional<TypedLine> typed() const;

private:
    void close();

    ChatLog log;
    // Keys held when the line closed and not released since.
    KeyFlags waiting;
    bool listHeld = false;
};

}  // namespace kw
