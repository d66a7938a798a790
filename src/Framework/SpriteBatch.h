// Sprite batches: textured screen rectangles collected into one mesh and
// drawn in one call; text cut from the bitmap font in the texture map; named
// rectangles that answer which one lies under a window point (how menus find
// the pressed button). The layout, float and hit-test steps are plain
// functions that need no window; only draw() touches GL, through Mesh.
// The caller loads an orthographic camera and keeps the texture map bound;
// blending is the caller's.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Framework/Mesh.h"

namespace kw {

// Window pixels, origin bottom left; (x, y) is the bottom-left corner.
// Texture coordinates of the edges: v = 0 is the image's top row.
struct Sprite {
    int32_t x = 0, y = 0, width = 0, height = 0;
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;

    Sprite() = default;
    Sprite(int32_t x, int32_t y, int32_t width, int32_t height, float uLeft, float uRight, float vTop, float vBottom)
        : x(x), y(y), width(width), height(height), uLeft(uLeft), uRight(uRight), vTop(vTop), vBottom(vBottom) {}
};

constexpr int SPRITE_FLOATS = 30;  // six vertices of (x, y, 0, u, v)

// One sprite per glyph of `text`: letters (either case), digits and the
// punctuation of Core/FontLayout.h, each floor(10 * scale) pixels square. Every
// byte, glyph or not, advances the pen by 11 * scale (a glyph's left edge is
// the pen's floor). Centred text
// ignores x and y and is placed in the middle of a scrW x scrH window.
std::vector<Sprite> layoutText(int32_t x, int32_t y, const std::string& text, float scale, bool centred, int32_t scrW,
                               int32_t scrH);

// Two counter-clockwise triangles per sprite, in list order.
std::vector<float> spriteFloats(const std::vector<Sprite>& sprites);

// The first name, in byte order, whose sprite contains (px, qy), edges
// included; qy counts from the bottom. Empty when none does.
std::string hitTestNames(const std::map<std::string, size_t>& names, const std::vector<Sprite>& sprites, int32_t px,
                         int32_t qy);

class SpriteCache : public Mesh {
public:
    explicit SpriteCache(bool isStatic);
    ~SpriteCache() override;
    // Rebuilds the mesh when the batch changed since the last draw, then draws it.
    void draw() override;

    void addSprite(const Sprite& sprite);
    // The first sprite given a name keeps it; a later one is still drawn.
    void addNamedSprite(const Sprite& sprite, const std::string& name);
    void addText(int32_t x, int32_t y, const std::string& text, float scale, bool centred);
    void clear();
    // (px, py) in window coordinates, origin top left.
    std::string hitTest(int32_t px, int32_t py) const;

    // The sprite holding a name, null when none does.
    const Sprite* findNamed(const std::string& name) const;
    // All names, in byte order.
    std::vector<std::string> getNames() const;

    // The rebuild step of draw(), without drawing.
    void rebuild();
    const std::vector<Sprite>& getSprites() const { return sprites; }
    int32_t getSpriteCount() const { return static_cast<int32_t>(sprites.size()); }
    bool isDirty() const { return dirty; }
    int32_t getUploadCount() const { return uploadCount; }

private:
    std::vector<Sprite> sprites;                 // drawing order
    std::map<std::string, size_t> namedSprites;  // name -> index into sprites
    bool dirty = false;
    int32_t uploadCount = 0;
};

// The kind every screen creates: static for the splash and menus, dynamic
// for the HUD, which refills it every frame.
class FontSpriteCache : public SpriteCache {
public:
    explicit FontSpriteCache(bool isStatic) : SpriteCache(isStatic) {}
    ~FontSpriteCache() override = default;
};

}  // namespace kw
