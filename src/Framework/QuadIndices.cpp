/*
 * Builds triangle indices for runs of quads and keeps them in a GL buffer or in a vector. The
 * constructor makes that choice once, and from then on a non-zero buffer name marks the buffer
 * kind. Before a draw, cover must have reached its highest quad and bind must have been called.
 */
#include "Framework/QuadIndices.h"

#include <GL/glew.h>

#include <algorithm>

#include "Framework/AppGlobals.h"

namespace kw {

void fillQuadIndices(int32_t firstQuad, int32_t quads, uint32_t* out) {
    static const uint32_t CORNERS[QUAD_INDICES] = {0, 1, 2, 2, 3, 0};
    // Quad 1, for example, gives 4, 5, 6, 6, 7, 4.
    for (int32_t q = firstQuad; q < firstQuad + quads; ++q)
        for (uint32_t c : CORNERS) *out++ = uint32_t(q) * QUAD_VERTICES + c;
}

QuadIndices::QuadIndices() {
    if (!useVertexArrays) glGenBuffers(1, &buffer);
}

QuadIndices::~QuadIndices() {
    if (buffer != 0) glDeleteBuffers(1, &buffer);
}

void QuadIndices::cover(int32_t wanted) {
    if (wanted <= quads) return;
    // With 1024 quads covered, a wish for 1025 grows to 2048, so slowly growing meshes seldom
    // cause a refill.
    const int32_t grown = std::max({wanted, 2 * quads, 1024});
    if (buffer == 0) {
        array.resize(size_t(grown) * QUAD_INDICES);
        // Only the new quads are filled in; resize may move the array, so addresses taken from at
        // before this are stale.
        fillQuadIndices(quads, grown - quads, array.data() + size_t(quads) * QUAD_INDICES);
    } else {
        // The buffer is written whole; its indices are never read back here.
        std::vector<uint32_t> all(size_t(grown) * QUAD_INDICES);
        fillQuadIndices(0, grown, all.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(uint32_t)), all.data(), GL_STATIC_DRAW);
    }
    quads = grown;
}

// Left bound after the draw: nothing else draws through indices.
void QuadIndices::bind() const {
    if (buffer != 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

const void* QuadIndices::at(int64_t index) const {
    if (buffer != 0) return reinterpret_cast<const void*>(uintptr_t(index) * sizeof(uint32_t));
    return array.data() + index;
}

}  // namespace kw
