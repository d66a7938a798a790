/*
 * Holds the typed characters and a cursor that typing and editing keep between 0 and the text's
 * size. setText empties the field and goes through type, so both apply the same printable and
 * length checks.
 */
#include "Framework/TextField.h"

namespace kw {

void TextField::setText(const std::string& text) {
    value.clear();
    at = 0;
    type(text);
}

bool TextField::type(const std::string& typed) {
    bool changed = false;
    for (char ch : typed) {
        // A refused character is skipped, not the end of the loop.
        if (!isPrintable(ch) || value.size() >= limit) continue;
        value.insert(value.begin() + static_cast<std::ptrdiff_t>(at), ch);
        ++at;
        changed = true;
    }
    return changed;
}

bool TextField::edit(EditKey key) {
    const size_t before = at;
    switch (key) {
        case EditKey::Backspace:
            if (at == 0) return false;
            // The cursor steps back first: from 3, the character at index 2 goes and the cursor
            // stays at 2.
            value.erase(--at, 1);
            return true;
        case EditKey::Delete:
            if (at == value.size()) return false;
            value.erase(at, 1);
            return true;
        case EditKey::Left: at = at > 0 ? at - 1 : 0; break;
        case EditKey::Right: at = at < value.size() ? at + 1 : at; break;
        case EditKey::Home: at = 0; break;
        case EditKey::End: at = value.size(); break;
        case EditKey::Tab:
        case EditKey::BackTab:
        case EditKey::Enter:
        case EditKey::PageUp:
        case EditKey::PageDown: return false;
    }
    return at != before;
}

}  // namespace kw
