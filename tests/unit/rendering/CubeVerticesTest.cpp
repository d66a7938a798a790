/*
 * Checks the cube geometry from the bottom up: first the corner tables, then the choice of texture
 * cells, then the routines that fill vertex buffers and pick triangles from both. The later tests
 * take their expected values from CUBE_CORNERS, texCellRect and texCorner, so a mistake in those
 * shows in the earlier tests first. Faces are numbered alike throughout, with four corners each,
 * and two triangles (0, 1, 2) and (2, 3, 0) make a quad.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "MeshTestSupport.h"
#include "Rendering/Meshes/CubeVertices.h"
#include "support/TestSupport.h"

using namespace kw;
using kwtest::FACE_NORMALS;
using kwtest::Vertex;

namespace {

// The tables are flat, three floats to a corner: corner 1 of face 2 starts at (2 * 4 + 1) * 3 =
// 27. Nothing checks the range of face or k.
Vec3 corner(const float* table, int face, int k) {
    const float* c = table + (face * CORNERS_PER_FACE + k) * 3;
    return {c[0], c[1], c[2]};
}

// A normal has one component that is not zero, so its sum tells + sides from - sides and the dot
// product picks out one coordinate. A corner on the wrong side of a - face gives -1, which fabs
// turns into 1 instead of the expected 0.
TEST(CubeCornersTest, EveryFaceLiesOnItsPlaneAndIsWoundOutward) {
    for (int face = 0; face < FACE_COUNT; ++face) {
        const Vec3 n = FACE_NORMALS[face];
        // The plane's offset along the normal: 1 for +sides, 0 for -sides.
        const float plane = (n.x + n.y + n.z) > 0 ? 1.0f : 0.0f;
        for (int k = 0; k < CORNERS_PER_FACE; ++k) {
            const Vec3 c = corner(CUBE_CORNERS, face, k);
            EXPECT_EQ(std::fabs(c.dot(n)), plane) << "face " << face << " corner " << k;
        }
        // Both triangles (0, 1, 2) and (2, 3, 0) face outward.
        const Vec3 a = corner(CUBE_CORNERS, face, 0), b = corner(CUBE_CORNERS, face, 1),
                   c = corner(CUBE_CORNERS, face, 2), d = corner(CUBE_CORNERS, face, 3);
        // The cross product points to the side from which the corners run counter-clockwise, so a
        // positive dot with the normal means that side is the outside. Swapping two corners would
        // flip the sign.
        EXPECT_GT((b - a).cross(c - a).dot(n), 0.0f) << "face " << face;
        EXPECT_GT((d - c).cross(a - c).dot(n), 0.0f) << "face " << face;
    }
}

// Only faces 0 to 3 are upright; the bottom and top have the same y at all corners and so no upper
// edge.
TEST(CubeCornersTest, TextureTopLandsOnTheUpperEdgeOfEverySide) {
    // Corners 0 and 3 carry vMin (the cell image's top row).
    for (int face = 0; face < 4; ++face) {
        EXPECT_EQ(corner(CUBE_CORNERS, face, 0).y, 1.0f) << face;
        EXPECT_EQ(corner(CUBE_CORNERS, face, 3).y, 1.0f) << face;
        EXPECT_EQ(corner(CUBE_CORNERS, face, 1).y, 0.0f) << face;
        EXPECT_EQ(corner(CUBE_CORNERS, face, 2).y, 0.0f) << face;
    }
}

// A corner at 1 would belong to the next block once its coordinates are truncated: for block 5,
// 6.0 gives 6 but 5.99 gives 5.
TEST(CubeCornersTest, PickCornersAreTheCubeWithOnesPulledIn) {
    for (int i = 0; i < CUBE_CORNER_COUNT * 3; ++i) {
        EXPECT_EQ(PICK_CORNERS[i], CUBE_CORNERS[i] == 1.0f ? 0.99f : 0.0f) << i;
    }
}

TEST(TexCellTest, CellRectanglesAndCorners) {
    // The first argument is the row and sets v, the second is the column and sets u; a cell is a
    // sixteenth of the texture each way. Corners run down the left edge and back up the right one.
    const TexCellRect r = texCellRect(2, 5);
    EXPECT_FLOAT_EQ(r.uMin, 5 / 16.0f);
    EXPECT_FLOAT_EQ(r.uMax, 6 / 16.0f);
    EXPECT_FLOAT_EQ(r.vMin, 2 / 16.0f);
    EXPECT_FLOAT_EQ(r.vMax, 3 / 16.0f);
    const float expected[4][2] = {{r.uMin, r.vMin}, {r.uMin, r.vMax}, {r.uMax, r.vMax}, {r.uMax, r.vMin}};
    for (int k = 0; k < 4; ++k) {
        float u, v;
        texCorner(r, k, u, v);
        EXPECT_EQ(u, expected[k][0]) << k;
        EXPECT_EQ(v, expected[k][1]) << k;
    }
}

// Values count from 1, eight to a row: 47 gives 46 / 8 = 5 and 46 % 8 = 6, so row 5, column 6.
TEST(TexCellTest, BlockValuesMapRowByRow) {
    const struct {
        int value;
        TexCell cell;
    } cases[] = {{1, {0, 0}}, {8, {0, 7}}, {9, {1, 0}}, {47, {5, 6}}, {64, {7, 7}}};
    for (const auto& c : cases) {
        for (int face = 0; face < FACE_COUNT; ++face) {
            // Grass alone shows other cells on its sides and bottom.
            if (c.value == 1 && face != FACE_TOP) continue;
            EXPECT_EQ(blockFaceCell(uint8_t(c.value), face, true), c.cell) << c.value << " face " << face;
        }
    }
}

// The cover matters only for the four sides of grass: they show {1, 0} while the top is visible
// and otherwise the same cell as the bottom. Other blocks ignore both face and cover, as stone
// does here.
TEST(TexCellTest, GrassCellDependsOnFaceAndCover) {
    const uint8_t grass = 1, stone = 3;
    const struct {
        uint8_t cell;
        int face;
        bool topVisible;
        TexCell expected;
    } cases[] = {
        {grass, FACE_TOP, true, {0, 0}},     {grass, FACE_TOP, false, {0, 0}},    {grass, FACE_POS_Z, true, {1, 0}},
        {grass, FACE_NEG_X, true, {1, 0}},   {grass, FACE_POS_X, false, {0, 1}},  {grass, FACE_NEG_Z, false, {0, 1}},
        {grass, FACE_BOTTOM, true, {0, 1}},  {grass, FACE_BOTTOM, false, {0, 1}}, {stone, FACE_POS_Z, true, {0, 2}},
        {stone, FACE_BOTTOM, false, {0, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(blockFaceCell(c.cell, c.face, c.topVisible), c.expected)
            << "face " << c.face << " top " << c.topVisible;
    }
}

TEST(TexCellTest, EntityDoorRailAndTileCells) {
    EXPECT_EQ(entityCell(ENTITY_WALL_SPRITE), (TexCell{2, 8}));
    EXPECT_EQ(entityCell(ENTITY_STANDING_B), (TexCell{6, 8}));
    EXPECT_EQ(doorCell(false), (TexCell{1, 8}));
    EXPECT_EQ(doorCell(true), (TexCell{0, 8}));
    const int railRows[] = {3, 2, 6, 5, 7, 4, 3};  // shapes 0..6
    for (int shape = 0; shape <= 6; ++shape) EXPECT_EQ(railCell(shape), (TexCell{railRows[shape], 10})) << shape;
    // A shape of -1 gets the cell of shape 0.
    EXPECT_EQ(railCell(-1), (TexCell{3, 10}));
    // Tile numbers count from 0, unlike block values: tile 46 has the cell of block 47.
    EXPECT_EQ(tileCell(46), (TexCell{5, 6}));
    EXPECT_EQ(tileCell(6), (TexCell{0, 6}));
}

// Positions are compared exactly, which works because whole corner values are added to whole
// offsets. k % 4 is the corner within its face.
TEST(FillVerticesTest, BlockVerticesAreMovedCornersWithCellAndColour) {
    float out[BLOCK_VERTEX_FLOATS];
    const TexCellRect r = texCellRect(3, 4);
    fillBlockVertices(10, 20, 30, r, 0.1f, 0.2f, 0.3f, 0.4f, out);
    const auto vs = kwtest::verticesOf(out, BLOCK_VERTEX_FLOATS);
    ASSERT_EQ(vs.size(), 24u);
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(vs[k].x, CUBE_CORNERS[k * 3] + 10);
        EXPECT_EQ(vs[k].y, CUBE_CORNERS[k * 3 + 1] + 20);
        EXPECT_EQ(vs[k].z, CUBE_CORNERS[k * 3 + 2] + 30);
        float u, v;
        texCorner(r, k % 4, u, v);
        EXPECT_EQ(vs[k].u, u);
        EXPECT_EQ(vs[k].v, v);
        EXPECT_EQ(vs[k].r, 0.1f);
        EXPECT_EQ(vs[k].a, 0.4f);
    }
    // The short form holds position and texture coordinates only, and these equal the first five
    // floats of each full vertex, so the two buffers are compared at strides of 5 and NUM_COMPS.
    float five[FACE_CORNER_FLOATS];
    fillFaceCorners(10, 20, 30, r, five);
    for (int k = 0; k < 24; ++k) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(five[k * 5 + i], out[k * NUM_COMPS + i]) << k;
    }
}

// Writing starts at float 27, one triangle of 3 * 9 floats in, and the result is the index after
// the last float written: 27 + 27 = 54. Each coordinate is (corner - 0.5) * 2 + offset, so for the
// first corner x is 0.5 * 2 + 5 = 6. Brightness goes into the colour and leaves alpha at 1.
TEST(FillVerticesTest, BoxTriangleUsesCentreScaleOffsetAndBrightness) {
    float out[27 * 2] = {};
    const float offset[3] = {5, 6, 7};
    const int k = addBoxTriangle(FACE_TOP, 0, 1, 2, out, 27, TexCell{1, 2}, 2.0f, true, offset, 0.7f);
    EXPECT_EQ(k, 54);
    const auto vs = kwtest::verticesOf(out + 27, 27);
    // Top face corners (1,1,1), (1,1,0), (0,1,0): centred, doubled, moved.
    EXPECT_EQ(vs[0].pos(), Vec3(6, 7, 8));
    EXPECT_EQ(vs[1].pos(), Vec3(6, 7, 6));
    EXPECT_EQ(vs[2].pos(), Vec3(4, 7, 6));
    const TexCellRect r = texCellRect(1, 2);
    EXPECT_EQ(vs[1].u, r.uMin);
    EXPECT_EQ(vs[1].v, r.vMax);
    EXPECT_EQ(vs[2].r, 0.7f);
    EXPECT_EQ(vs[2].a, 1.0f);
}

// Centring moves the corners to -0.5 and 0.5, and the scale of 1.5 takes them to -0.75 and 0.75.
// With a single cell, all six faces must stay inside that cell's rectangle.
TEST(FillVerticesTest, CentredBoxScaledByOneAndAHalfSpansItsRange) {
    float out[BOX_FLOATS];
    const TexCell cell{0, 3};
    ASSERT_EQ(fillBoxVertices(&cell, 1, out, 1.5f, true, 1.0f), BOX_FLOATS);
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex& v : kwtest::verticesOf(out, BOX_FLOATS)) {
        for (float c : {v.x, v.y, v.z}) {
            lo = std::fmin(lo, c);
            hi = std::fmax(hi, c);
        }
        EXPECT_TRUE(v.u >= 3 / 16.0f && v.u <= 4 / 16.0f && v.v >= 0.0f && v.v <= 1 / 16.0f);
    }
    EXPECT_EQ(lo, -0.75f);
    EXPECT_EQ(hi, 0.75f);
}

TEST(FillVerticesTest, SixCellsGoToTheFacesInOrder) {
    // Each face gets a cell of its own, so two faces swapped would show. A face takes six
    // vertices, so face 2 starts at vertex 12.
    const TexCell cells[6] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    float out[BOX_FLOATS];
    fillBoxVertices(cells, 6, out, 1.0f, false, 1.0f);
    const auto vs = kwtest::verticesOf(out, BOX_FLOATS);
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(kwtest::quadCell(vs, face * 6), cells[face]) << face;
        EXPECT_GT(kwtest::windingNormal(vs[face * 6], vs[face * 6 + 1], vs[face * 6 + 2]).dot(FACE_NORMALS[face]), 0);
    }
}

TEST(FillVerticesTest, UnsupportedCellCountWritesNothing) {
    const TexCell cells[2] = {{0, 0}, {1, 1}};
    float out[BOX_FLOATS];
    for (float& f : out) f = -7.0f;
    // Only 1 and 6 cells are exercised as valid counts; 2 must stop a debug build. There the call
    // runs in a child process and cannot touch this buffer. With NDEBUG it runs right here, and
    // then the loop below shows that nothing was written.
    EXPECT_DEBUG_DEATH(fillBoxVertices(cells, 2, out, 1.0f, false, 1.0f), "0");
    for (float f : out) ASSERT_EQ(f, -7.0f);
}

TEST(PickTrianglesTest, CountsAndOrder) {
    VisibleFaces none;
    EXPECT_EQ(countVisibleFaces(none), 0);
    EXPECT_TRUE(buildPickTriangles(5, 10, 7, none).empty());

    VisibleFaces all;
    for (int i = 0; i < 6; ++i) all[i] = 1;
    const std::vector<float> tris = buildPickTriangles(5, 10, 7, all);
    // Six quads of six points with three coordinates each: 6 * 6 * 3 = 108.
    ASSERT_EQ(tris.size(), 108u);
    // Only the -x face has x = 5 at all six points: +x lies at 5.99 and the other faces span both
    // values.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tris[i * 3], 5.0f) << "the first quad is the -x face";

    // One visible flag at a time: the quad lands on that face's plane.
    const struct {
        int flag;
        int axis;
        float value;
    } cases[] = {{VIS_NEG_X, 0, 5.0f}, {VIS_POS_X, 0, 5.99f},  {VIS_POS_Z, 2, 7.99f},
                 {VIS_NEG_Z, 2, 7.0f}, {VIS_BOTTOM, 1, 10.0f}, {VIS_TOP, 1, 10.99f}};
    // With one flag set, the single quad has one fixed coordinate: the block's own on the low
    // sides, 0.99 more on the high ones. Checking it at all six points ties each flag to its face.
    for (const auto& c : cases) {
        VisibleFaces one;
        one[c.flag] = 1;
        const std::vector<float> quad = buildPickTriangles(5, 10, 7, one);
        ASSERT_EQ(quad.size(), 18u);
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(quad[i * 3 + c.axis], c.value) << "flag " << c.flag;
    }
}

// This is what lets a hit point be turned into its block by truncation alone. The weights sum to 1
// and stand for the three corners, the centre and two edge midpoints of a triangle.
TEST(PickTrianglesTest, EveryPointOnThemTruncatesToTheBlock) {
    VisibleFaces all;
    for (int i = 0; i < 6; ++i) all[i] = 1;
    const BlockPos block(5, 10, 7);
    const std::vector<float> tris = buildPickTriangles(block.x, block.y, block.z, all);
    const float weights[][3] = {{1, 0, 0},       {0, 1, 0},      {0, 0, 1}, {1 / 3.f, 1 / 3.f, 1 / 3.f},
                                {0.5f, 0.5f, 0}, {0, 0.5f, 0.5f}};
    for (size_t t = 0; t < tris.size(); t += 9) {
        for (const auto& w : weights) {
            Vec3 p;
            for (int axis = 0; axis < 3; ++axis) {
                // A triangle is nine floats, so its corners start at t, t + 3 and t + 6.
                p[axis] = w[0] * tris[t + axis] + w[1] * tris[t + 3 + axis] + w[2] * tris[t + 6 + axis];
            }
            EXPECT_EQ(BlockPos(p), block) << "triangle " << t / 9;
        }
    }
}

// The return value is the index for the next quad, 18 + 18 = 36, so calls can be chained. The
// float at 0 must stay untouched. Corner values of 1 become 0.99, so at y 2 the upper edge is
// 2.99.
TEST(PickTrianglesTest, AddPickQuadWritesAtTheIndex) {
    float out[36] = {};
    EXPECT_EQ(addPickQuad(FACE_POS_Z, 18, 1, 2, 3, out), 36);
    EXPECT_EQ(out[0], 0.0f);
    // Corners 0, 1, 2, 2, 3, 0 of the +z face: (0,1,1), (0,0,1), (1,0,1), (1,0,1), (1,1,1), (0,1,1).
    const float expected[6][3] = {{1, 2.99f, 3.99f}, {1, 2, 3.99f},         {1.99f, 2, 3.99f},
                                  {1.99f, 2, 3.99f}, {1.99f, 2.99f, 3.99f}, {1, 2.99f, 3.99f}};
    for (int i = 0; i < 6; ++i) {
        for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(out[18 + i * 3 + axis], expected[i][axis]) << i;
    }
}

}  // namespace
