// A list of triangles, quads or points uploaded in one piece and drawn with
// glDrawArrays (quads through their indices). The storage kind is chosen
// once per run (VertexStorage.h).
#pragma once

#include <cstdint>
#include <memory>

#include "Framework/VertexStorage.h"

namespace kw {

class Mesh {
public:
    // All three components: the nine-float world vertex.
    explicit Mesh(bool isStatic);
    Mesh(const VertexComponents& components, bool isStatic);
    virtual ~Mesh();
    virtual void draw();

    // The caller may free or reuse its array afterwards.
    void upload(const float* floats, int floatCount);
    void drawWithMode(unsigned mode);
    void drawRange(int first, int count);
    // Several ranges of quads (four vertices each, QuadIndices.h) with one
    // vertex-pointer set-up: cheaper than one draw each on drivers that
    // revalidate the arrays per set-up. `indices` must cover the mesh.
    void drawQuadRanges(const QuadIndices& indices, const int32_t* firsts, const int32_t* counts, int ranges);
    int getVertexCount() const { return storage->getVertexCount(); }
    const VertexStorage& getStorage() const { return *storage; }

private:
    std::unique_ptr<VertexStorage> storage;
};

}  // namespace kw
