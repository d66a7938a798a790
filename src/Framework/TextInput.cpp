/*
 * Sorts one key press by its key symbol first and its translated character second, adding at most
 * one entry to one of the two lists.
 */
#include "Framework/TextInput.h"

#include <SDL.h>

namespace kw {

bool textOfKeyPress(int sym, int modifiers, uint16_t unicode, std::string& typed, std::vector<EditKey>& edits) {
    // Editing keys are matched before the character, because SDL can also give Backspace, Tab or
    // Return a control code as unicode.
    switch (sym) {
        case SDLK_BACKSPACE: edits.push_back(EditKey::Backspace); return true;
        case SDLK_DELETE: edits.push_back(EditKey::Delete); return true;
        case SDLK_LEFT: edits.push_back(EditKey::Left); return true;
        case SDLK_RIGHT: edits.push_back(EditKey::Right); return true;
        case SDLK_HOME: edits.push_back(EditKey::Home); return true;
        case SDLK_END: edits.push_back(EditKey::End); return true;
        case SDLK_PAGEUP: edits.push_back(EditKey::PageUp); return true;
        case SDLK_PAGEDOWN: edits.push_back(EditKey::PageDown); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: edits.push_back(EditKey::Enter); return true;
        case SDLK_TAB: edits.push_back((modifiers & KMOD_SHIFT) ? EditKey::BackTab : EditKey::Tab); return true;
        default: break;
    }
    // Control codes and everything past '~' stop here, so the cast to char loses nothing.
    if (unicode < 0x20 || unicode > 0x7E) return false;
    typed.push_back(static_cast<char>(unicode));
    return true;
}

}  // namespace kw
