/*
 * Turns two tables of cube corners into vertices for drawing and for picking. One path writes 24
 * corners, four a face, leaving the split into triangles to whoever uses them; the other,
 * fillBoxVertices through addBoxTriangle, writes the shared corners out again for 36 full
 * vertices. Picking has its own table and path, from buildPickTriangles to addPickQuad, with
 * positions only. The writers take a bare pointer and check no bounds, so the array must be sized
 * beforehand.
 */
#include "Rendering/Meshes/CubeVertices.h"

#include <cassert>
#include <cstddef>

namespace kw {

const float CUBE_CORNERS[CUBE_CORNER_COUNT * 3] = {
    0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1,  // +z
    1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0,  // -z
    0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1,  // -x
    1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0,  // +x
    0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1,  // bottom
    1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1,  // top
};

namespace {
// Just inside the cell, so hit points never truncate into the neighbour.
constexpr float P = 0.99f;
}  // namespace

const float PICK_CORNERS[CUBE_CORNER_COUNT * 3] = {
    0, P, P, 0, 0, P, P, 0, P, P, P, P, P, P, 0, P, 0, 0, 0, 0, 0, 0, P, 0, 0, P, 0, 0, 0, 0, 0, 0, P, 0, P, P,
    P, P, P, P, 0, P, P, 0, 0, P, P, 0, 0, 0, P, 0, 0, 0, P, 0, 0, P, 0, P, P, P, P, P, P, 0, 0, P, 0, 0, P, P,
};

TexCell entityCell(int32_t type) { return {type + 2, 8}; }

TexCell doorCell(bool upperHalf) { return {upperHalf ? 0 : 1, 8}; }

TexCell railCell(int shape) {
    static const int ROWS[6] = {3, 2, 6, 5, 7, 4};
    // The range check comes before the lookup, so a shape outside the table never indexes it.
    return {(shape >= 1 && shape <= 5) ? ROWS[shape] : 3, 10};
}

TexCell tileCell(int tile) { return {tile / 8, tile % 8}; }

void fillBlockVertices(float ox, float oy, float oz, const TexCellRect& tcr, float r, float g, float b, float a,
                       float* out) {
    for (int k = 0; k < CUBE_CORNER_COUNT; ++k) {
        float* o = out + k * NUM_COMPS;
        o[0] = CUBE_CORNERS[k * 3] + ox;
        o[1] = CUBE_CORNERS[k * 3 + 1] + oy;
        o[2] = CUBE_CORNERS[k * 3 + 2] + oz;
        // Corner k = 6 is corner 2 of face 1 and gets (uMax, vMax).
        texCorner(tcr, k % 4, o[3], o[4]);
        o[5] = r;
        o[6] = g;
        o[7] = b;
        o[8] = a;
    }
}

void fillFaceCorners(float ox, float oy, float oz, const TexCellRect& tcr, float* out) {
    for (int k = 0; k < CUBE_CORNER_COUNT; ++k) {
        float* o = out + k * 5;
        o[0] = CUBE_CORNERS[k * 3] + ox;
        o[1] = CUBE_CORNERS[k * 3 + 1] + oy;
        o[2] = CUBE_CORNERS[k * 3 + 2] + oz;
        texCorner(tcr, k % 4, o[3], o[4]);
    }
}

int addBoxTriangle(int face, int i0, int i1, int i2, float* out, int k, const TexCell& cell, float scale, bool centred,
                   const float* offset, float brightness) {
    const TexCellRect tcr = texCellRect(cell);
    const float c = centred ? 0.5f : 0.0f;
    const int corners[3] = {i0, i1, i2};
    for (int i : corners) {
        const float* p = CUBE_CORNERS + (face * CORNERS_PER_FACE + i) * 3;
        float* o = out + k;
        for (int axis = 0; axis < 3; ++axis) {
            // The offset is added after scaling, so it is not scaled itself. At scale 0.5 a
            // centred box spans -0.25 to 0.25 about the offset, an uncentred one 0 to 0.5.
            o[axis] = (p[axis] - c) * scale + (offset ? offset[axis] : 0.0f);
        }
        texCorner(tcr, i, o[3], o[4]);
        o[5] = o[6] = o[7] = brightness;
        o[8] = 1.0f;
        k += NUM_COMPS;
    }
    return k;
}

int fillBoxVertices(const TexCell* lcells, int cellCount, float* out, float scale, bool centred, float brightness) {
    if (cellCount != 1 && cellCount != 6) {
        assert(0);
        return 0;
    }
    int k = 0;
    for (int face = 0; face < FACES_PER_BOX; ++face) {
        const TexCell& cell = lcells[cellCount == 1 ? 0 : face];
        // Each call returns the next free index, so k must be carried on: 12 triangles of 27
        // floats end at 324.
        k = addBoxTriangle(face, 0, 1, 2, out, k, cell, scale, centred, nullptr, brightness);
        k = addBoxTriangle(face, 2, 3, 0, out, k, cell, scale, centred, nullptr, brightness);
    }
    const int numCoords = BOX_FLOATS;
    assert(k == numCoords);
    (void)numCoords;
    return k;
}

int countVisibleFaces(const VisibleFaces& vfaces) {
    int n = 0;
    for (int i = 0; i < FACE_COUNT; ++i) n += vfaces[i] ? 1 : 0;
    return n;
}

std::vector<float> buildPickTriangles(int x, int y, int z, const VisibleFaces& vfaces) {
    // Which VisibleFaces flag and which face index, in the order picking tests them.
    static const int ORDER[6][2] = {
        {VIS_NEG_X, FACE_NEG_X}, {VIS_POS_X, FACE_POS_X},   {VIS_POS_Z, FACE_POS_Z},
        {VIS_NEG_Z, FACE_NEG_Z}, {VIS_BOTTOM, FACE_BOTTOM}, {VIS_TOP, FACE_TOP},
    };
    // Sized exactly from the flags the loop below tests, as addPickQuad cannot grow it: three
    // visible faces give 54 floats, none an empty vector.
    std::vector<float> out(std::size_t(PICK_QUAD_FLOATS) * countVisibleFaces(vfaces));
    int k = 0;
    for (const auto& entry : ORDER) {
        if (vfaces[entry[0]]) k = addPickQuad(entry[1], k, x, y, z, out.data());
    }
    return out;
}

int addPickQuad(int face, int k, int x, int y, int z, float* out) {
    for (int corner : QUAD_CORNER_ORDER) {
        const float* p = PICK_CORNERS + (face * CORNERS_PER_FACE + corner) * 3;
        out[k++] = p[0] + x;
        out[k++] = p[1] + y;
        out[k++] = p[2] + z;
    }
    return k;
}

}  // namespace kw
