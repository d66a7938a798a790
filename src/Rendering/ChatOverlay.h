// Draws the chat and the player list over the view, as ChatLayout places
// them: a dimmed backdrop, the texts in white and the marked ones (the
// server's own lines, the player's own row) in yellow. It decides nothing.
#pragma once

#include <memory>

#include "Framework/Camera.h"
#include "Rendering/ChatLayout.h"

namespace kw {

class FontSpriteCache;

class ChatOverlay {
public:
    ChatOverlay();
    ~ChatOverlay();
    // list: null while the player list is hidden.
    void draw(const ChatView& chat, const PlayerListView* list);
    // The window took a new size.
    void resized();

    // The batches the last draw filled: the white texts and the marked ones.
    const FontSpriteCache& getPlain() const { return *plain; }
    const FontSpriteCache& getMarked() const { return *marked; }

private:
    void add(const TextRow& row, int32_t scale);

    std::unique_ptr<FontSpriteCache> plain;
    std::unique_ptr<FontSpriteCache> marked;
    OrthoCamera orthoCamera;
};

}  // namespace kw
