/*
 * Keeps packed float vertices and draws them through the fixed-function array pointers, from
 * client memory or from a buffer object. createVertexStorage picks the kind, and callers then
 * upload and draw through the base class. The constructor works out the vertex layout;
 * enableArrays and setUpArrays walk it in the same group order, so a change to it must reach all
 * three. VertexArray switches its states off after a draw, while VertexBuffer leaves them on and
 * tracks them in one shared record.
 */
#include "Framework/VertexStorage.h"

#include <GL/glew.h>

#include <algorithm>

#include "Framework/AppGlobals.h"
#include "Framework/QuadIndices.h"

namespace kw {

// The has flags are used as factors, so they must be exactly 0 or 1. All three groups with
// texCoordSize 2 make 3 + 2 + 4 = 9 floats and a stride of 36 bytes.
VertexStorage::VertexStorage(const VertexComponents& c)
    : components(c),
      floatsPerVertex(3 * c.hasPosition + c.texCoordSize * c.hasTexCoords + 4 * c.hasColors),
      stride(floatsPerVertex * 4) {}

VertexArray::VertexArray(const VertexComponents& c) : VertexStorage(c) {}

void VertexArray::upload(const float* floats, int floatCount) {
    // A fresh exact-size store: a mesh that shrinks gives its memory back.
    if (floatCount > 0)
        data = std::vector<float>(floats, floats + floatCount);
    else
        data = std::vector<float>();
    // The division drops an incomplete last vertex: 20 floats at 9 each count as 2. A layout
    // without groups gives 0 rather than a division by zero.
    vertexCount = floatsPerVertex > 0 ? static_cast<int32_t>(data.size()) / floatsPerVertex : 0;
}

void VertexArray::enableArrays() {
    // Counted in floats, as it is added to a float pointer, while stride is in bytes. No buffer
    // may be bound to GL_ARRAY_BUFFER here, or GL would take these addresses as offsets into it.
    int offset = 0;
    if (components.hasPosition) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, data.data() + offset);
        offset += 3;
    }
    if (components.hasTexCoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(components.texCoordSize, GL_FLOAT, stride, data.data() + offset);
        offset += components.texCoordSize;
    }
    if (components.hasColors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, stride, data.data() + offset);
    }
}

void VertexArray::disableArrays() {
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void VertexArray::drawArrays(int first, int count, unsigned mode) {
    if (data.empty() || count <= 0) return;
    enableArrays();
    glDrawArrays(mode, first, count);
    disableArrays();
}

void VertexArray::drawQuadRanges(const QuadIndices& indices, const int32_t* firsts, const int32_t* counts, int ranges) {
    if (data.empty() || ranges <= 0) return;
    enableArrays();
    for (int r = 0; r < ranges; ++r) {
        // A range short of one quad draws nothing; skipping it also keeps the end vertex below
        // from falling under the start when the count is 0.
        if (counts[r] < QUAD_VERTICES) continue;
        // The range's vertices are known: the driver need not scan its
        // indices to find which client-side vertices to read.
        glDrawRangeElements(GL_TRIANGLES, GLuint(firsts[r]), GLuint(firsts[r] + counts[r] - 1),
                            counts[r] / QUAD_VERTICES * QUAD_INDICES, GL_UNSIGNED_INT,
                            indices.at(int64_t(firsts[r] / QUAD_VERTICES) * QUAD_INDICES));
    }
    disableArrays();
}

void VertexArray::drawTriangles(int first, int count) { drawArrays(first, count, GL_TRIANGLES); }

// Updates the flags at once, so the caller must carry out every nonzero entry in GL or the record
// and GL drift apart. With position and colours on, a layout of position and texture coordinates
// gives {0, 1, -1}.
void ClientStateFlags::transition(const VertexComponents& c, int out[3]) {
    bool* flags[3] = {&position, &texCoords, &colors};
    const bool want[3] = {c.hasPosition != 0, c.hasTexCoords != 0, c.hasColors != 0};
    for (int i = 0; i < 3; ++i) {
        out[i] = 0;
        if (want[i] && !*flags[i]) {
            *flags[i] = true;
            out[i] = 1;
        } else if (!want[i] && *flags[i]) {
            *flags[i] = false;
            out[i] = -1;
        }
    }
}

ClientStateFlags& bufferClientStates() {
    // Client states belong to the GL context, not to a buffer, hence one record. It starts all
    // off, as GL does; other code that switches these states must put them back.
    static ClientStateFlags flags;
    return flags;
}

VertexBuffer::VertexBuffer(const VertexComponents& c, bool isStatic_) : VertexStorage(c), isStatic(isStatic_) {
    glGenBuffers(1, &buffer);
}

VertexBuffer::~VertexBuffer() { glDeleteBuffers(1, &buffer); }

void VertexBuffer::upload(const float* floats, int floatCount) {
    vertexCount = floatsPerVertex > 0 ? floatCount / floatsPerVertex : 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The cast comes before the multiplication by 4 bytes per float, so the size is worked out in
    // GLsizeiptr. No floats means a store of size 0.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floatCount) * 4, floatCount > 0 ? floats : nullptr,
                 isStatic ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
}

void VertexBuffer::setUpArrays() {
    // Each gl...Pointer call below captures the buffer bound at that moment, so the binding must
    // come first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    static const GLenum arrays[3] = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY};
    int change[3];
    bufferClientStates().transition(components, change);
    for (int i = 0; i < 3; ++i) {
        if (change[i] > 0) glEnableClientState(arrays[i]);
        if (change[i] < 0) glDisableClientState(arrays[i]);
    }
    // Counted in bytes here: with a buffer bound, GL reads the pointer argument as an offset into
    // it. A full layout with two texture coordinates has its groups at 0, 12 and 20.
    size_t offset = 0;
    if (components.hasPosition) {
        glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(offset));
        offset += 12;
    }
    if (components.hasTexCoords) {
        glTexCoordPointer(components.texCoordSize, GL_FLOAT, stride, reinterpret_cast<const void*>(offset));
        offset += 4u * components.texCoordSize;
    }
    if (components.hasColors) glColorPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(offset));
}

void VertexBuffer::drawArrays(int first, int count, unsigned mode) {
    setUpArrays();
    if (count > 0) glDrawArrays(mode, first, count);
}

void VertexBuffer::drawQuadRanges(const QuadIndices& indices, const int32_t* firsts, const int32_t* counts,
                                  int ranges) {
    if (ranges <= 0) return;
    setUpArrays();
    indices.bind();
    // Buffer objects mean OpenGL 2.0, so the multi-draw entry point is there;
    // it takes the ranges in index counts and offsets, a batch at a time.
    constexpr int BATCH = 64;
    GLsizei sizes[BATCH];
    const void* offsets[BATCH];
    for (int done = 0; done < ranges; done += BATCH) {
        // The last batch takes what is left: 150 ranges go out as 64, 64 and 22.
        const int n = std::min(BATCH, ranges - done);
        for (int k = 0; k < n; ++k) {
            // With 4 vertices and 6 indices to a quad, a range of 12 vertices from vertex 8
            // becomes 18 indices from index 12.
            sizes[k] = counts[done + k] / QUAD_VERTICES * QUAD_INDICES;
            offsets[k] = indices.at(int64_t(firsts[done + k] / QUAD_VERTICES) * QUAD_INDICES);
        }
        glMultiDrawElements(GL_TRIANGLES, sizes, GL_UNSIGNED_INT, offsets, n);
    }
}

void VertexBuffer::drawTriangles(int first, int count) { drawArrays(first, count, GL_TRIANGLES); }

std::unique_ptr<VertexStorage> createVertexStorage(const VertexComponents& c, bool isStatic) {
    // useVertexArrays must be settled before the first storage is made. isStatic matters only to
    // buffers, as their usage hint.
    if (useVertexArrays) return std::make_unique<VertexArray>(c);
    return std::make_unique<VertexBuffer>(c, isStatic);
}

}  // namespace kw
