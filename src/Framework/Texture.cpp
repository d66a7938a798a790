/*
 * Decodes a PNG to RGBA pixels and builds two GL textures from them: a 2D one of the whole image
 * and a 3D one with a cell in each layer. selectTexmap decodes the file once, hands the same
 * pixels to both constructors and leaves the 2D map bound. GL has its own copies by then, so the
 * pixels are freed on return. The texture objects need a current GL context; cellLayersOf and
 * texmapFileName do not.
 */
#include "Framework/Texture.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <stb_image.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Core/Fatal.h"

namespace kw {

std::unique_ptr<Texture> texmap;
std::unique_ptr<CellTexture> cellTexmap;

namespace {
[[noreturn]] void textureLoadFailed(const char* path) {
    char sbuf[256];
    std::snprintf(sbuf, sizeof sbuf, "Unable to load texture: %s!", path);
    fatalError(sbuf);
}

struct FreeImage {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};
using Pixels = std::unique_ptr<unsigned char, FreeImage>;

// The PNG at path as RGBA; ends the program when it is missing or does not decode.
Pixels loadRgba(const char* path, int& width, int& height) {
    FILE* file = std::fopen(path, "rb");
    if (!file) textureLoadFailed(path);
    int comp = 0;
    width = height = 0;
    // The 4 asks stb_image for four channels whatever the file holds; comp receives the file's own
    // channel count, not that of the pixels.
    Pixels pixels(stbi_load_from_file(file, &width, &height, &comp, 4));
    std::fclose(file);
    // An undecodable file never reaches the mipmap builder.
    if (!pixels || width <= 0 || height <= 0) textureLoadFailed(path);
    return pixels;
}
}  // namespace

Texture::Texture(const char* path, bool nearest) {
    int width = 0, height = 0;
    const Pixels pixels = loadRgba(path, width, height);
    create(pixels.get(), width, height, nearest);
}

Texture::Texture(const unsigned char* rgba, int width, int height, bool nearest) {
    create(rgba, width, height, nearest);
}

void Texture::create(const unsigned char* rgba, int width, int height, bool nearest) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GLU scales the image to power-of-two sides where it must, so any positive width and height
    // will do.
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Nothing repeats across the map: a coordinate a hair outside a face's
    // cell must not wrap round to the glyphs at the far edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::~Texture() {
    GLuint name = id;
    glDeleteTextures(1, &name);
}

void Texture::bind() const { glBindTexture(GL_TEXTURE_2D, id); }

bool cellLayersOf(const unsigned char* rgba, int width, int height, unsigned char* out) {
    if (width <= 0 || height <= 0) return false;
    // Rounded up: a side of 256 gives 16 texels per cell, a side of 100 gives (100 + 15) / 16 = 7.
    const int cw = cellTexelsOf(width), ch = cellTexelsOf(height);
    const size_t rowBytes = size_t(cw) * 4;
    // Both sides must divide evenly for the plain copy. A width of 100 fails, as 7 * 16 is 112,
    // and then the rows are sampled too.
    const bool exact = cw * TEXMAP_CELLS == width && ch * TEXMAP_CELLS == height;
    for (int row = 0; row < TEXMAP_CELLS; ++row)
        for (int column = 0; column < TEXMAP_CELLS; ++column) {
            // Layers lie one after another without gaps, ch rows of rowBytes each; cell (2, 3)
            // goes to layer 35. The caller's out must hold all CELL_LAYERS of them.
            unsigned char* layer = out + size_t(row * TEXMAP_CELLS + column) * size_t(ch) * rowBytes;
            for (int y = 0; y < ch; ++y) {
                if (exact) {
                    // In a map 256 pixels wide, the top row of cell (2, 3) starts at pixel 32 *
                    // 256 + 48.
                    const unsigned char* src = rgba + (size_t(row * ch + y) * size_t(width) + size_t(column * cw)) * 4;
                    std::memcpy(layer + size_t(y) * rowBytes, src, rowBytes);
                    continue;
                }
                // The map pixel under the texel's centre, in exact integer steps.
                const int64_t mapY = (int64_t(row * ch + y) * 2 + 1) * height / (int64_t(TEXMAP_CELLS) * ch * 2);
                for (int x = 0; x < cw; ++x) {
                    // Width 100 with cw 7: texel 0 of column 1 is texel 7 of 112, and 15 * 100 /
                    // 224 gives pixel 6. The last texel, 111, gives 223 * 100 / 224 = 99, so the
                    // index stays inside the map.
                    const int64_t mapX = (int64_t(column * cw + x) * 2 + 1) * width / (int64_t(TEXMAP_CELLS) * cw * 2);
                    std::memcpy(layer + size_t(y) * rowBytes + size_t(x) * 4,
                                rgba + (size_t(mapY) * size_t(width) + size_t(mapX)) * 4, 4);
                }
            }
        }
    return true;
}

CellTexture::CellTexture(const unsigned char* rgba, int width, int height) {
    const int cw = cellTexelsOf(width), ch = cellTexelsOf(height);
    std::vector<unsigned char> layers(size_t(cw) * size_t(ch) * CELL_LAYERS * 4);
    if (!cellLayersOf(rgba, width, height, layers.data())) fatalError("The texture map is empty.");
    GLint most = 0;
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &most);
    // The limit applies to each dimension of a 3D texture, so the layer count is checked as well
    // as the cell's sides.
    if (most < CELL_LAYERS || most < cw || most < ch)
        fatalError("This OpenGL driver's 3D textures are too small for the texture map's 256 cells.");
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_3D, id);
    // RGBA rows are a multiple of 4 bytes long, so this alignment expects no padding between the
    // packed rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, cw, ch, CELL_LAYERS, 0, GL_RGBA, GL_UNSIGNED_BYTE, layers.data());
    // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; with GL's
    // default the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_3D, 0);
}

CellTexture::~CellTexture() {
    GLuint name = id;
    glDeleteTextures(1, &name);
}

void CellTexture::bind() const { glBindTexture(GL_TEXTURE_3D, id); }

const char* texmapFileName(int selection) {
    switch (selection) {
        case 1: return "data/texmap.png";
        case 2: return "data/texmapHidef.png";
        default: return "data/texmapClassic.png";
    }
}

void selectTexmap(int selection) {
    // The old textures are released before the new ones are made, so the two packs are not held
    // together. Any pointer or id taken from them is stale from here on.
    texmap.reset();
    cellTexmap.reset();
    const char* texFilename = texmapFileName(selection);
    int width = 0, height = 0;
    const Pixels pixels = loadRgba(texFilename, width, height);
    texmap = std::make_unique<Texture>(pixels.get(), width, height, true);
    cellTexmap = std::make_unique<CellTexture>(pixels.get(), width, height);
    texmap->bind();
}

}  // namespace kw
