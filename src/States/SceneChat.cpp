/*
 * Passes chat between the connection and the overlay, with ChatControl keeping the lines heard and
 * the one being typed. The connection is borrowed and must outlive this object.
 */
#include "States/SceneChat.h"

#include <cstdio>
#include <optional>

#include "Rendering/ChatOverlay.h"
#include "World/IConnection.h"

namespace kw {

SceneChat::SceneChat(IConnection* connection_) : connection(connection_), overlay(std::make_unique<ChatOverlay>()) {}

SceneChat::~SceneChat() = default;

void SceneChat::press(const std::string& typed, const std::vector<EditKey>& edits, uint32_t now) {
    if (const std::optional<std::string> line = control.press(typed, edits)) connection->say(*line, now);
}

void SceneChat::hear(uint32_t now) {
    const std::vector<ChatEntry> heard = connection->takeChat();
    for (const ChatEntry& e : heard) {
        control.hear(e, now);
        // Both ends checked the line: printable ASCII only.
        std::printf("%s\n", chatText(e).c_str());
    }
    // Standard output may be buffered, as when it goes to a pipe, so heard lines are pushed out at
    // once; quiet frames skip the flush.
    if (!heard.empty()) std::fflush(stdout);
}

void SceneChat::draw(int32_t windowW, int32_t windowH, uint32_t now) {
    const std::optional<TypedLine> typed = control.typed();
    const ChatView chat = chatView(windowW, windowH, control.lines().shown(now), typed ? &*typed : nullptr);
    if (!control.listShown()) return overlay->draw(chat, nullptr);
    // The roster is asked for only while the list shows; otherwise the overlay gets a null list.
    const PlayerListView list = playerListView(windowW, windowH, connection->roster());
    overlay->draw(chat, &list);
}

void SceneChat::resized() { overlay->resized(); }

}  // namespace kw
