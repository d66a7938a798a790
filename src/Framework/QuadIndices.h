// The triangle indices of meshes made of quads, one set shared by all of
// them: quad q is the vertices 4q .. 4q + 3 and the triangles (4q, 4q + 1,
// 4q + 2) and (4q + 2, 4q + 3, 4q), split along its first and third corner.
// Drawn through these, a quad costs the vertex stage its four vertices where
// two separate triangles cost six. The triangles stay explicit: a driver
// that splits GL_QUADS itself may split one quad two ways depending on what
// else the draw holds (whether it needs clipping), and the picture must not
// depend on what is drawn beside a face. Kept where the vertices are: a
// buffer object, or a client-side array (useVertexArrays).
#pragma once

#include <cstdint>
#include <vector>

namespace kw {

constexpr int32_t QUAD_VERTICES = 4;
constexpr int32_t QUAD_INDICES = 6;

// The indices of quads firstQuad .. firstQuad + quads - 1, six each, into out.
void fillQuadIndices(int32_t firstQuad, int32_t quads, uint32_t* out);

class QuadIndices {
public:
    QuadIndices();
    ~QuadIndices();
    QuadIndices(const QuadIndices&) = delete;
    QuadIndices& operator=(const QuadIndices&) = delete;

    // Grows, at least doubling, until quads 0 .. quads - 1 are covered.
    void cover(int32_t quads);
    int32_t getQuads() const { return quads; }
    // For a draw: binds the buffer (when there is one) and gives the index
    // pointer argument of index i, an offset into the buffer or an address.
    void bind() const;
    const void* at(int64_t index) const;

private:
    std::vector<uint32_t> array;  // the client-side kind's indices
    uint32_t buffer = 0;          // the buffer kind's name
    int32_t quads = 0;
};

}  // namespace kw
