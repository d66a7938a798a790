// Textures and the texture map. The map is one image holding every block
// face, sprite, icon, glyph and button; it is addressed in a 256-texel grid
// whatever its pixel size, and stays bound for the whole run.
#pragma once

#include <cstdint>
#include <memory>

namespace kw {

class Texture {
public:
    // Loads a PNG (decoded to RGBA) into a new GL texture, left bound.
    // A file that is missing or does not decode ends the program.
    Texture(const char* path, bool nearest);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void bind() const;
    uint32_t getId() const { return id; }

private:
    uint32_t id = 0;
};

// The current texture map; null before the first selectTexmap and after the main loop.
extern std::unique_ptr<Texture> texmap;

// File of pack 0 "classic", 1 "space", 2 "hidef"; anything else is the classic pack.
const char* texmapFileName(int selection);

// Replaces the texture map by the pack `selection` and binds it.
void selectTexmap(int selection);

}  // namespace kw
