/*
 * Routes key input between the chat line and play, with the log's open state deciding which side
 * gets it. press handles single key presses and playKeys filters each frame's held keys; they meet
 * in close, which arms the waiting flags that playKeys later clears.
 */
#include "States/ChatControl.h"

#include "States/ChatKeys.h"

namespace kw {

std::optional<std::string> ChatControl::press(const std::string& typed, const std::vector<EditKey>& edits) {
    if (!log.isOpen()) {
        // The opening character itself is not typed into the field; open puts in the slash when
        // one is wanted.
        if (typed.size() == 1 && (typed[0] == CHAT_OPEN_CHAR || typed[0] == CHAT_COMMAND_CHAR)) {
            log.open(typed[0] == CHAT_COMMAND_CHAR);
            listHeld = false;
        }
        return std::nullopt;
    }
    log.field().type(typed);
    for (EditKey key : edits) {
        if (key == CHAT_SEND_KEY) {
            std::optional<std::string> line = log.submit();
            // submit has already closed the log, but only this close arms the waiting flags.
            close();
            return line;
        }
        if (key == CHAT_OLDER_KEY) {
            log.pageUp();
        } else if (key == CHAT_NEWER_KEY) {
            log.pageDown();
        } else {
            log.field().edit(key);
        }
    }
    return std::nullopt;
}

void ChatControl::close() {
    log.close();
    // Marks every key, held or not; the next playKeys with the line closed clears those that are
    // up. A held Enter thus stays masked until a frame sees it released.
    for (int i = 0; i < KeyFlags::COUNT; ++i) waiting[i] = 1;
}

KeyFlags ChatControl::playKeys(const KeyFlags& held) {
    KeyFlags play;
    if (log.isOpen()) {
        if (chatCloseHeld(held)) close();
        listHeld = false;
        return play;
    }
    for (int i = 0; i < KeyFlags::COUNT; ++i) {
        waiting[i] = waiting[i] && held[i];
        play[i] = held[i] && !waiting[i] ? 1 : 0;
    }
    listHeld = playerListHeld(play);
    return play;
}

std::optional<TypedLine> ChatControl::typed() const {
    if (!log.isOpen()) return std::nullopt;
    return TypedLine{log.field().text(), log.field().cursor()};
}

}  // namespace kw
