/*
 * An image file becomes a GL texture owned by a Texture object, whose destructor deletes it. One
 * such object, texmap, is shared by the program and replaced by selectTexmap(). Creating, binding
 * and destroying textures all need a current GL context.
 */
#include "Framework/Texture.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <stb_image.h>

#include <cstdio>

#include "Framework/Fatal.h"

namespace kw {

std::unique_ptr<Texture> texmap;

namespace {
// Messages longer than the buffer are cut off, not overrun. The constructor relies on this never
// returning: it goes on to use the file and the pixels without another check.
[[noreturn]] void textureLoadFailed(const char* path) {
    char sbuf[256];
    std::snprintf(sbuf, sizeof sbuf, "Unable to load texture: %s!", path);
    fatalError(sbuf);
}
}  // namespace

Texture::Texture(const char* path, bool nearest) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    FILE* file = std::fopen(path, "rb");
    if (!file) textureLoadFailed(path);
    int width = 0, height = 0, comp = 0;
    // The final 4 forces four channels whatever the file holds, which matches the GL_RGBA upload
    // below; comp only reports the file's own count.
    unsigned char* pixels = stbi_load_from_file(file, &width, &height, &comp, 4);
    std::fclose(file);
    // An undecodable file never reaches the mipmap builder.
    if (!pixels || width <= 0 || height <= 0) {
        if (pixels) stbi_image_free(pixels);
        textureLoadFailed(path);
    }
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    // Neither filter reads the smaller mipmap levels, so sampling stays on the full-size image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Nothing repeats across the map: a coordinate a hair outside a face's
    // cell must not wrap round to the glyphs at the far edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);
}

Texture::~Texture() {
    GLuint name = id;
    glDeleteTextures(1, &name);
}

void Texture::bind() const { glBindTexture(GL_TEXTURE_2D, id); }

const char* texmapFileName(int selection) {
    switch (selection) {
        case 1: return "data/texmap.png";
        case 2: return "data/texmapHidef.png";
        default: return "data/texmapClassic.png";
    }
}

void selectTexmap(int selection) {
    // The old texture is deleted before the new one is loaded, so the two never occupy memory
    // together; texmap is null in between.
    texmap.reset();
    const char* texFilename = texmapFileName(selection);
    texmap = std::make_unique<Texture>(texFilename, true);
    texmap->bind();
}

}  // namespace kw
