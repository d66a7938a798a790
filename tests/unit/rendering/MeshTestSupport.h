// Helpers shared by the mesh tests: reading vertices back from a mesh (built
// through client-side arrays, so no GL call is made), face normals from the
// winding, and texture cells from coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Core/Vec.h"
#include "Framework/AppGlobals.h"
#include "Framework/Mesh.h"
#include "Framework/VertexStorage.h"
#include "Rendering/Meshes/CubeVertices.h"
#include "World/Terrain.h"

namespace kwtest {

struct Vertex {
    float x, y, z, u, v, r, g, b, a;
    kw::Vec3 pos() const { return {x, y, z}; }
};
static_assert(sizeof(Vertex) == sizeof(float) * kw::NUM_COMPS, "the world vertex");

// A chunk section's vertex (Meshes/SectionBuilder.h): texture s and t in
// cells of the cell texture, `layer` its r.
struct SectionVertex {
    float x, y, z, s, t, layer, r, g, b, a;
    kw::Vec3 pos() const { return {x, y, z}; }
};
static_assert(sizeof(SectionVertex) == sizeof(float) * 10, "the section vertex");

// The whole vertices of V (a struct of floats, one per component) in floats.
template <typename V>
std::vector<V> readVertices(const float* floats, int count) {
    constexpr int COMPS = int(sizeof(V) / sizeof(float));
    std::vector<V> out;
    for (int i = 0; i + COMPS <= count; i += COMPS) {
        V v;
        std::memcpy(&v, floats + i, sizeof v);
        out.push_back(v);
    }
    return out;
}

template <typename V>
std::vector<V> readVertices(const kw::Mesh& mesh) {
    const auto* array = dynamic_cast<const kw::VertexArray*>(&mesh.getStorage());
    if (!array) {
        ADD_FAILURE() << "meshes in tests must use vertex arrays";
        return {};
    }
    return readVertices<V>(array->getData(), array->getFloatCount());
}

inline std::vector<Vertex> verticesOf(const float* floats, int count) { return readVertices<Vertex>(floats, count); }
inline std::vector<Vertex> verticesOf(const kw::Mesh& mesh) { return readVertices<Vertex>(mesh); }
inline std::vector<SectionVertex> sectionVerticesOf(const float* floats, int count) {
    return readVertices<SectionVertex>(floats, count);
}
inline std::vector<SectionVertex> sectionVerticesOf(const kw::Mesh& mesh) { return readVertices<SectionVertex>(mesh); }

// The cell a section vertex's layer coordinate names: layer row * 16 +
// column of the 256, each coordinate in the middle of its layer.
inline kw::TexCell layerCell(float layer) {
    const int index = static_cast<int>(std::floor(layer * 256.0f));
    return {index / 16, index % 16};
}

// Normal of triangle (a, b, c) by the right-hand rule: outward for a face
// wound counter-clockwise as seen from outside.
template <typename V>
kw::Vec3 windingNormal(const V& a, const V& b, const V& c) {
    return (b.pos() - a.pos()).cross(c.pos() - a.pos());
}

// The cell (row, column) a texture coordinate lies in (edges belong to the
// lower cell, so pass the middle of a face's coordinates).
inline kw::TexCell cellAt(float u, float v) {
    return {static_cast<int>(std::floor(v * 16.0f)), static_cast<int>(std::floor(u * 16.0f))};
}

// The cell of a quad of `count` vertices (six for two triangles, four for
// one quad's corners): from the middle of its coordinates.
inline kw::TexCell quadCell(const std::vector<Vertex>& vs, size_t first, size_t count = 6) {
    float u = 0, v = 0;
    for (size_t i = first; i < first + count; ++i) {
        u += vs[i].u;
        v += vs[i].v;
    }
    return cellAt(u / float(count), v / float(count));
}

inline std::unique_ptr<kw::Terrain> emptyTerrain() { return std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0); }

}  // namespace kwtest

namespace kw {
inline std::ostream& operator<<(std::ostream& os, const TexCell& c) {
    return os << "(" << c.row << ", " << c.column << ")";
}
}  // namespace kw
