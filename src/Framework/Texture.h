// Textures and the texture map. The map is one image holding every block
// face, sprite, icon, glyph and button; it is addressed in a 256-texel grid
// whatever its pixel size, and stays bound for the whole run. Beside it the
// cell texture holds the map's 16 x 16 cells as the layers of a 3D texture,
// for the chunk pass's joined faces.
#pragma once

#include <cstdint>
#include <memory>

namespace kw {

// The map's cells along each side, and all of them: the cell texture's layers.
constexpr int TEXMAP_CELLS = 16;
constexpr int CELL_LAYERS = TEXMAP_CELLS * TEXMAP_CELLS;

class Texture {
public:
    // Loads a PNG (decoded to RGBA) into a new GL texture, left bound.
    // A file that is missing or does not decode ends the program.
    Texture(const char* path, bool nearest);
    // From decoded RGBA pixels, rows top first.
    Texture(const unsigned char* rgba, int width, int height, bool nearest);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void bind() const;
    uint32_t getId() const { return id; }

private:
    void create(const unsigned char* rgba, int width, int height, bool nearest);
    uint32_t id = 0;
};

// The map's cells as the CELL_LAYERS layers of a 3D texture: layer
// row * 16 + column holds cell (row, column), nearest texels, repeating
// across s and t, so that a quad over n faces of one block shows the cell n
// times (s and t count cells) and never a texel of a neighbouring cell.
// Bound to GL_TEXTURE_3D, which GL prefers to the map while it is enabled.
class CellTexture {
public:
    // The map's RGBA pixels, rows top first (cellLayersOf).
    CellTexture(const unsigned char* rgba, int width, int height);
    ~CellTexture();
    CellTexture(const CellTexture&) = delete;
    CellTexture& operator=(const CellTexture&) = delete;

    void bind() const;
    uint32_t getId() const { return id; }

private:
    uint32_t id = 0;
};

// Texels along one side of a cell of a map `mapPixels` wide (or high): a
// map that does not divide into 16 cells gets whole texels per cell.
inline int cellTexelsOf(int mapPixels) { return (mapPixels + TEXMAP_CELLS - 1) / TEXMAP_CELLS; }

// The layers of the cell texture from a map of width x height RGBA pixels
// (rows top first): the texels of cell (row, column) at layer row * 16 +
// column, each layer's rows top first like the map's, cellTexelsOf(width) x
// cellTexelsOf(height) texels. A map that divides into 16 x 16 cells is
// copied texel for texel; any other is sampled at each texel's centre, the
// nearest map pixel, as the map itself is drawn. Pure; false (and out
// untouched) for an empty map.
bool cellLayersOf(const unsigned char* rgba, int width, int height, unsigned char* out);

// The current texture map; null before the first selectTexmap and after the main loop.
extern std::unique_ptr<Texture> texmap;
// The current map's cells (CellTexture); made and released with texmap.
extern std::unique_ptr<CellTexture> cellTexmap;

// File of pack 0 "classic", 1 "space", 2 "hidef"; anything else is the classic pack.
const char* texmapFileName(int selection);

// Replaces the texture map and its cell texture by the pack `selection`
// and binds the map.
void selectTexmap(int selection);

}  // namespace kw
