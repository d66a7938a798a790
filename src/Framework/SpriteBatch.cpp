/*
 * Collects sprites in a list and turns them into vertices only when drawn. Adding or clearing
 * marks the batch dirty; draw then has rebuild upload the whole list once, and an unchanged batch
 * is drawn from the earlier upload. Names are stored as indices into the same list, which the hit
 * test and findNamed follow.
 */
#include "Framework/SpriteBatch.h"

#include <cmath>

#include "Core/FontLayout.h"
#include "Framework/AppGlobals.h"

namespace kw {

namespace {

constexpr VertexComponents SPRITE_COMPONENTS{1, 1, 0};

void putVertex(float*& out, float x, float y, float u, float v) {
    *out++ = x;
    *out++ = y;
    *out++ = 0.0f;
    *out++ = u;
    *out++ = v;
}

}  // namespace

std::vector<Sprite> layoutText(int32_t x, int32_t y, const std::string& text, float scale, bool centred, int32_t scrW,
                               int32_t scrH) {
    const int32_t size = static_cast<int32_t>(std::floor(10.0f * scale));
    const float n = static_cast<float>(text.size());
    float penX = static_cast<float>(x);
    int32_t penY = y;
    if (centred) {
        // Every byte counts 11 * scale, the gap after the last included: four bytes at scale 1 in
        // a 640 wide window start at (640 - 44) / 2 = 298.
        penX = std::floor((scrW - scale * 11.0f * n) / 2.0f);
        penY = static_cast<int32_t>(std::floor((scrH - scale * 10.0f) / 2.0f));
    }
    std::vector<Sprite> out;
    out.reserve(text.size());
    for (char ch : text) {
        int32_t row = 0, column = 0;
        if (fontGlyph(ch, row, column)) {
            const float uLeft = float(FONT_TEXEL_X + GLYPH_TEXELS * column) / 256.0f;
            const float vTop = float(GLYPH_TEXELS * row) / 256.0f;
            // The pen keeps its fraction and only the glyph's edge is floored, so rounding does
            // not add up: at scale 1.25 from x = 0 the edges are 0, 13, 27, where floored steps
            // would give 26.
            out.emplace_back(static_cast<int32_t>(std::floor(penX)), penY, size, size, uLeft,
                             uLeft + GLYPH_TEXELS / 256.0f, vTop, vTop + GLYPH_TEXELS / 256.0f);
        }
        penX += 11.0f * scale;
    }
    return out;
}

std::vector<float> spriteFloats(const std::vector<Sprite>& sprites) {
    std::vector<float> floats(sprites.size() * SPRITE_FLOATS);
    float* out = floats.data();
    for (const Sprite& sp : sprites) {
        const float x0 = static_cast<float>(sp.x);
        const float x1 = static_cast<float>(sp.x + sp.width);
        const float y0 = static_cast<float>(sp.y);
        const float y1 = static_cast<float>(sp.y + sp.height);
        // Position y grows upwards but v grows downwards, so the upper edge y1 takes vTop. The
        // corners run upper left, lower left, lower right, then lower right, upper right, upper
        // left.
        putVertex(out, x0, y1, sp.uLeft, sp.vTop);
        putVertex(out, x0, y0, sp.uLeft, sp.vBottom);
        putVertex(out, x1, y0, sp.uRight, sp.vBottom);
        putVertex(out, x1, y0, sp.uRight, sp.vBottom);
        putVertex(out, x1, y1, sp.uRight, sp.vTop);
        putVertex(out, x0, y1, sp.uLeft, sp.vTop);
    }
    return floats;
}

std::string hitTestNames(const std::map<std::string, size_t>& names, const std::vector<Sprite>& sprites, int32_t px,
                         int32_t qy) {
    for (const auto& [name, index] : names) {
        const Sprite& sp = sprites[index];
        // With both edges included, a sprite at x = 0 of width 10 answers for 0..10. Where two
        // sprites share an edge, the map's order decides, not the drawing order.
        if (sp.x <= px && px <= sp.x + sp.width && sp.y <= qy && qy <= sp.y + sp.height) return name;
    }
    return std::string();
}

SpriteCache::SpriteCache(bool isStatic) : Mesh(SPRITE_COMPONENTS, isStatic) {}

SpriteCache::~SpriteCache() { clear(); }

void SpriteCache::draw() {
    rebuild();
    Mesh::draw();
}

void SpriteCache::rebuild() {
    // A new batch starts clean, so nothing is uploaded until something is added or clear is
    // called.
    if (!dirty) return;
    const std::vector<float> floats = spriteFloats(sprites);
    upload(floats.data(), static_cast<int>(floats.size()));
    ++uploadCount;
    dirty = false;
}

void SpriteCache::addSprite(const Sprite& sprite) {
    sprites.push_back(sprite);
    dirty = true;
}

void SpriteCache::addNamedSprite(const Sprite& sprite, const std::string& name) {
    // The size before the push is the index the new sprite is about to get, so this must come
    // before addSprite.
    namedSprites.emplace(name, sprites.size());  // keeps an existing entry
    addSprite(sprite);
}

void SpriteCache::addText(int32_t x, int32_t y, const std::string& text, float scale, bool centred) {
    for (const Sprite& sp : layoutText(x, y, text, scale, centred, scrW, scrH)) addSprite(sp);
}

// List and names go together, since a name left behind would index past the end of the list.
void SpriteCache::clear() {
    sprites.clear();
    namedSprites.clear();
    dirty = true;
}

std::string SpriteCache::hitTest(int32_t px, int32_t py) const {
    // Sprites count y from the bottom, the window from the top: in a 480 high window, py = 100
    // becomes 380.
    return hitTestNames(namedSprites, sprites, px, scrH - py);
}

const Sprite* SpriteCache::findNamed(const std::string& name) const {
    const auto it = namedSprites.find(name);
    // The pointer leads into the vector, so adding a sprite or clearing the batch can invalidate
    // it.
    return it == namedSprites.end() ? nullptr : &sprites[it->second];
}

std::vector<std::string> SpriteCache::getNames() const {
    std::vector<std::string> names;
    for (const auto& entry : namedSprites) names.push_back(entry.first);
    return names;
}

}  // namespace kw
