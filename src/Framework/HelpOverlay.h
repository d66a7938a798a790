// F1's help: the controls table (HelpText.h) in the game's font on a dimmed
// view, drawn by the frame over whatever the current state drew. It saves
// and restores the GL state it changes, so the states never know of it.
#pragma once

#include <cstdint>
#include <memory>

namespace kw {

class FontSpriteCache;

// Window pixels of the table's top-left text line, origin bottom left, and
// the line pitch; the keys take KEYS_COLUMNS glyphs before the text.
constexpr int32_t HELP_MARGIN = 12;
constexpr int32_t HELP_LINE_PITCH = 14;
constexpr int32_t HELP_KEY_COLUMNS = 13;

class HelpOverlay {
public:
    // Lays the text out for a width x height window.
    HelpOverlay(int32_t width, int32_t height);
    ~HelpOverlay();
    HelpOverlay(const HelpOverlay&) = delete;
    HelpOverlay& operator=(const HelpOverlay&) = delete;

    void draw();
    const FontSpriteCache& getText() const { return *text; }

private:
    int32_t width, height;
    std::unique_ptr<FontSpriteCache> text;
};

}  // namespace kw
