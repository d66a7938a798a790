// Where a mesh's vertices live: a buffer object (OpenGL 2.0) or a client-side
// array (older drivers). One kind is chosen for the whole run by
// useVertexArrays; the two manage client state differently and are never mixed.
// Vertices are the present groups packed in order position(3), texture(2, or
// 3 for a 3D texture), colour(4), all floats. Indices are used only for quads (QuadIndices.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kw {

class QuadIndices;

struct VertexComponents {
    uint8_t hasPosition = 1;
    uint8_t hasTexCoords = 1;
    uint8_t hasColors = 1;
    uint8_t texCoordSize = 2;  // 3 for a 3D texture's s, t, r
};

class VertexStorage {
public:
    explicit VertexStorage(const VertexComponents& components);
    virtual ~VertexStorage() = default;
    virtual void upload(const float* floats, int floatCount) = 0;
    virtual void drawArrays(int first, int count, unsigned mode) = 0;
    virtual void drawTriangles(int first, int count) = 0;
    // Ranges of quads (QuadIndices.h) drawn after one set-up of the vertex
    // pointers; firsts and counts in vertices, whole quads, covered by `indices`.
    virtual void drawQuadRanges(const QuadIndices& indices, const int32_t* firsts, const int32_t* counts,
                                int ranges) = 0;

    int getVertexCount() const { return vertexCount; }
    int getFloatsPerVertex() const { return floatsPerVertex; }

protected:
    VertexComponents components;
    int32_t vertexCount = 0;
    int32_t floatsPerVertex;
    int32_t stride;
};

// Client-side copy drawn through vertex array pointers; switches all four
// client states off after every draw.
class VertexArray : public VertexStorage {
public:
    explicit VertexArray(const VertexComponents& components);
    // One mesh owns its storage; a copy of all its floats is never wanted.
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;
    void upload(const float* floats, int floatCount) override;
    void drawArrays(int first, int count, unsigned mode) override;
    void drawTriangles(int first, int count) override;
    void drawQuadRanges(const QuadIndices& indices, const int32_t* firsts, const int32_t* counts, int ranges) override;
    // The uploaded floats (null before the first upload); lets tests read meshes back.
    const float* getData() const { return data.empty() ? nullptr : data.data(); }
    int getFloatCount() const { return static_cast<int>(data.size()); }

private:
    void enableArrays();
    void disableArrays();
    std::vector<float> data;
};

// Which client states the buffer path has switched on, shared by all
// buffers: a draw only switches what differs from the previous one.
struct ClientStateFlags {
    bool position = false, texCoords = false, colors = false;
    // Per group: +1 switch on, -1 switch off, 0 leave; the flags are updated.
    void transition(const VertexComponents& c, int out[3]);
};
ClientStateFlags& bufferClientStates();

// One vertex buffer object per mesh; the whole store is replaced on upload.
class VertexBuffer : public VertexStorage {
public:
    VertexBuffer(const VertexComponents& components, bool isStatic);
    // The buffer name is deleted once, by the one owner.
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    ~VertexBuffer() override;
    void upload(const float* floats, int floatCount) override;
    void drawArrays(int first, int count, unsigned mode) override;
    void drawTriangles(int first, int count) override;
    void drawQuadRanges(const QuadIndices& indices, const int32_t* firsts, const int32_t* counts, int ranges) override;

private:
    // Binds the buffer and points the arrays into it.
    void setUpArrays();
    uint8_t isStatic;
    uint32_t buffer = 0;
};

std::unique_ptr<VertexStorage> createVertexStorage(const VertexComponents& components, bool isStatic);

}  // namespace kw
