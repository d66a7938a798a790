/*
 * Turns one texture cell into a cube or a single face and uploads it once, with the light
 * multiplied into the vertex colours. The constructors differ in the rectangle, alpha and face
 * they hand to buildCube, which has buildCubeVertices fill a local array and uploads the floats
 * written.
 */
#include "Rendering/Meshes/BlockMesh.h"

#include <cassert>

namespace kw {

int buildCubeVertices(const TexCellRect& tcr, float colour, float alpha, int onlyFace, float* out) {
    float corners[BLOCK_VERTEX_FLOATS];
    fillBlockVertices(0, 0, 0, tcr, colour, colour, colour, alpha, corners);
    int emitted = 0;
    int k = 0;
    for (int face = 0; face < FACES_PER_BOX; ++face) {
        if (onlyFace >= 0 && face != onlyFace) continue;
        // The count of emitted faces decides, not the face index: in a full cube a colour of 1.0
        // becomes 0.6 on both z faces and 0.8 on both x faces, but a single face always gets 0.6.
        const float shade = emitted < 2 ? 0.4f : (emitted < 4 ? 0.2f : 0.0f);
        ++emitted;
        for (int corner : QUAD_CORNER_ORDER) {
            const float* c = corners + (face * CORNERS_PER_FACE + corner) * NUM_COMPS;
            for (int i = 0; i < NUM_COMPS; ++i) out[k + i] = c[i];
            for (int i = 5; i < 8; ++i) out[k + i] *= 1.0f - shade;
            k += NUM_COMPS;
        }
    }
    return k;
}

BlockMesh::BlockMesh(int row, int column, float brightness_, float daylight) : Mesh(true), brightness(brightness_) {
    buildCube(texCellRect(row, column), 1.0f, -1, daylight);
}

BlockMesh::BlockMesh(int row, int column, float alpha, int face, float brightness_, float daylight)
    : Mesh(true), brightness(brightness_) {
    constexpr int FACE_STRIDE = CORNERS_PER_FACE * NUM_COMPS;
    // The argument is a float offset, not a face index: 72 means face 2, and 40 fails because it
    // is no multiple of 36.
    assert(face >= 0 && face % FACE_STRIDE == 0 && face / FACE_STRIDE < FACES_PER_BOX);
    buildCube(texCellRect(row, column), alpha, face / FACE_STRIDE, daylight);
}

BlockMesh::BlockMesh(float alpha, float daylight) : Mesh(true), brightness(1.0f) {
    // Every corner at texture (0, 1); the highlight is drawn untextured.
    TexCellRect untextured;
    untextured.vMin = untextured.vMax = 1.0f;
    buildCube(untextured, alpha, -1, daylight);
}

BlockMesh::~BlockMesh() = default;

void BlockMesh::buildCube(const TexCellRect& tcr, float alpha, int onlyFace, float daylight) {
    // Sized for the full cube; a single face fills 54 floats, and n keeps the unset rest out of
    // the upload.
    float out[BOX_FLOATS];
    const int n = buildCubeVertices(tcr, brightness * daylight, alpha, onlyFace, out);
    upload(out, n);
}

}  // namespace kw
