/*
 * Keeps a bounded queue of formatted lines with their arrival times, plus the line being typed.
 * The typing flag switches shown between a scrolled page of history and the newest lines that are
 * still recent; scroll counts lines back from the newest.
 */
#include "States/ChatLog.h"

#include <algorithm>
#include <utility>

namespace kw {

std::string chatText(const ChatEntry& e) { return e.fromServer ? "* " + e.text : "<" + e.from + "> " + e.text; }

void ChatLog::add(const ChatEntry& e, uint32_t now) {
    lines.push_back(Line{ShownLine{chatText(e), e.fromServer}, now});
    if (lines.size() > CHAT_KEPT_LINES) lines.pop_front();
}

void ChatLog::open(bool withSlash) {
    typing = true;
    scroll = 0;
    line.setText(withSlash ? "/" : "");
}

void ChatLog::close() {
    typing = false;
    scroll = 0;
    line.setText("");
}

std::optional<std::string> ChatLog::submit() {
    // Copied before close empties the field. An empty line closes the chat too, but sends nothing.
    const std::string text = line.text();
    close();
    if (text.empty()) return std::nullopt;
    return text;
}

void ChatLog::pageUp() {
    if (!typing || lines.size() <= CHAT_SHOWN_LINES) return;
    // The cap keeps a full page in view and keeps shown's size minus scroll from wrapping. If 10
    // lines were shown of 25 kept, scroll would go 0, 10, 15.
    scroll = std::min(scroll + CHAT_SHOWN_LINES, lines.size() - CHAT_SHOWN_LINES);
}

void ChatLog::pageDown() { scroll = scroll > CHAT_SHOWN_LINES ? scroll - CHAT_SHOWN_LINES : 0; }

std::vector<ShownLine> ChatLog::shown(uint32_t now) const {
    std::vector<ShownLine> out;
    if (typing) {
        // A page of the kept lines, scrolled back from the newest.
        const size_t end = lines.size() - scroll;
        const size_t begin = end > CHAT_SHOWN_LINES ? end - CHAT_SHOWN_LINES : 0;
        for (size_t i = begin; i < end; ++i) out.push_back(lines[i].shown);
        return out;
    }
    // Age only thins out the newest page: older lines do not move up to fill the gaps.
    const size_t begin = lines.size() > CHAT_SHOWN_LINES ? lines.size() - CHAT_SHOWN_LINES : 0;
    for (size_t i = begin; i < lines.size(); ++i)
        if (now - lines[i].at < CHAT_SHOWN_MS) out.push_back(lines[i].shown);
    return out;
}

std::vector<std::string> ChatLog::visible(uint32_t now) const {
    std::vector<std::string> out;
    for (ShownLine& line : shown(now)) out.push_back(std::move(line.text));
    return out;
}

}  // namespace kw
