// Chat and the player list in play with others, wired for the scene: the
// keys go to ChatControl, what it sends goes to the connection, the lines
// heard are kept and printed on standard output, and ChatOverlay draws
// them where ChatLayout puts them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Input.h"
#include "States/ChatControl.h"

namespace kw {

class ChatOverlay;
class IConnection;

class SceneChat {
public:
    explicit SceneChat(IConnection* connection);
    ~SceneChat();

    // One key press while play takes keys (no pause screen over it).
    void press(const std::string& typed, const std::vector<EditKey>& edits, uint32_t now);
    // One frame's held keys; what play may act on.
    KeyFlags playKeys(const KeyFlags& held) { return control.playKeys(held); }
    bool takesText() const { return control.isOpen(); }
    // Takes the lines heard since the last frame.
    void hear(uint32_t now);
    // Over the HUD, in a windowW x windowH window.
    void draw(int32_t windowW, int32_t windowH, uint32_t now);
    void resized();
    const ChatControl& getControl() const { return control; }

private:
    IConnection* connection;
    ChatControl control;
    std::unique_ptr<ChatOverlay> overlay;
};

}  // namespace kw
