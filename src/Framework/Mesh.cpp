/*
 * Forwards uploads and draws to the vertex storage that createVertexStorage returned, which the
 * mesh owns for its whole life. The whole-mesh draws take their size from the storage's vertex
 * count.
 */
#include "Framework/Mesh.h"

namespace kw {

Mesh::Mesh(bool isStatic) : Mesh(VertexComponents{}, isStatic) {}

Mesh::Mesh(const VertexComponents& components, bool isStatic) : storage(createVertexStorage(components, isStatic)) {}

Mesh::~Mesh() = default;

void Mesh::draw() { storage->drawTriangles(0, storage->getVertexCount()); }

void Mesh::upload(const float* floats, int floatCount) { storage->upload(floats, floatCount); }

void Mesh::drawWithMode(unsigned mode) { storage->drawArrays(0, storage->getVertexCount(), mode); }

// Both numbers count vertices, not triangles or floats: the second triangle alone is first 3,
// count 3.
void Mesh::drawRange(int first, int count) { storage->drawTriangles(first, count); }

void Mesh::drawQuadRanges(const QuadIndices& indices, const int32_t* firsts, const int32_t* counts, int ranges) {
    storage->drawQuadRanges(indices, firsts, counts, ranges);
}

}  // namespace kw
