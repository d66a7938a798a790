// The text a player types into one field (an address, a name, a password,
// a chat line): the characters, a cursor between them and a length limit.
// Only printable ASCII goes in, so what a field holds can always be drawn,
// sent and logged as it is. Plain logic; the screens draw it.
#pragma once

#include <cstddef>
#include <string>

namespace kw {

// The keys that edit a field. Tab and BackTab (Shift-Tab) move between a
// screen's fields; a field itself ignores them.
// Enter comes as a key press too: a tap shorter than a frame is still seen.
// Page Up and Page Down scroll what a field's screen lists (the chat's lines).
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Tab, BackTab, Enter, PageUp, PageDown };

class TextField {
public:
    // masked: shown as one '*' per character (a password).
    explicit TextField(size_t maxLength, bool masked = false) : limit(maxLength), masked(masked) {}

    // Replaces the text: its printable characters, up to the limit; the cursor goes to the end.
    void setText(const std::string& value);
    // Inserts the printable characters of typed at the cursor while there is room.
    // True when the text changed.
    bool type(const std::string& typed);
    // True when the text or the cursor changed.
    bool edit(EditKey key);

    const std::string& text() const { return value; }
    size_t cursor() const { return at; }
    size_t maxLength() const { return limit; }
    bool isMasked() const { return masked; }
    // What the screen shows: the text, or a '*' for each character when masked.
    std::string shown() const { return masked ? std::string(value.size(), '*') : value; }

    static bool isPrintable(char ch) { return ch >= 0x20 && ch <= 0x7E; }

private:
    std::string value;
    size_t at = 0;
    size_t limit;
    bool masked;
};

}  // namespace kw
