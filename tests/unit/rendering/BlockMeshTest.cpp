/*
 * Builds block meshes in memory and reads their vertices back to check shape, colour and texture.
 * The three constructor forms give a textured cube, a single flat face and an untextured cube. A
 * vertex colour is the shade of its face times brightness times daylight, fixed when the mesh is
 * built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MeshTestSupport.h"
#include "Rendering/Meshes/BlockMesh.h"
#include "support/TestSupport.h"

using namespace kw;
using kwtest::FACE_NORMALS;
using kwtest::Vertex;

namespace {

// Indexed by face, in the order of FACE_NORMALS; both faces of an axis share one shade.
const float CUBE_SHADES[FACE_COUNT] = {0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};

class BlockMeshTest : public ::testing::Test {
protected:
    void SetUp() override { useVertexArrays = true; }
};

TEST_F(BlockMeshTest, CubeFormShadesFacesByPairs) {
    BlockMesh mesh(0, 0, 0.8f, 0.5f);
    EXPECT_EQ(mesh.getBrightness(), 0.8f);
    const auto vs = kwtest::verticesOf(mesh);
    ASSERT_EQ(vs.size(), 36u);
    for (int face = 0; face < FACE_COUNT; ++face) {
        for (int i = face * 6; i < face * 6 + 6; ++i) {
            const Vertex& v = vs[i];
            EXPECT_FLOAT_EQ(v.r, CUBE_SHADES[face] * 0.8f * 0.5f) << "face " << face;
            EXPECT_EQ(v.g, v.r);
            EXPECT_EQ(v.b, v.r);
            EXPECT_EQ(v.a, 1.0f);
            // Face f occupies vertices 6f..6f+5 and lies on its own side.
            const Vec3 n = FACE_NORMALS[face];
            // The cube spans 0 to 1, so a face with a positive normal lies at 1 and its opposite
            // at 0.
            EXPECT_EQ(std::fabs(v.pos().dot(n)), n.x + n.y + n.z > 0 ? 1.0f : 0.0f) << "face " << face;
            EXPECT_TRUE(v.u >= 0.0f && v.u <= 0.0625f && v.v >= 0.0f && v.v <= 0.0625f);
        }
        // The corner order must make the triangle's normal point outwards, or culling of back
        // faces would remove the visible side.
        EXPECT_GT(kwtest::windingNormal(vs[face * 6], vs[face * 6 + 1], vs[face * 6 + 2]).dot(FACE_NORMALS[face]), 0);
    }
    // Corner 0 of face 0: position (0,1,1), texture (0,0).
    EXPECT_EQ(vs[0].pos(), Vec3(0, 1, 1));
    EXPECT_EQ(vs[0].u, 0.0f);
    EXPECT_EQ(vs[0].v, 0.0f);
}

TEST_F(BlockMeshTest, FlatSpriteFormIsTheFrontFaceWithItsAlpha) {
    BlockMesh mesh(3, 2, 0.25f, 0, 1.0f, 0.5f);
    const auto vs = kwtest::verticesOf(mesh);
    ASSERT_EQ(vs.size(), 6u);
    for (const Vertex& v : vs) {
        EXPECT_EQ(v.z, 1.0f);
        // The front face has shade 0.6, so brightness 1.0 and daylight 0.5 give 0.3. The 0.25 goes
        // to alpha only and does not darken the colour.
        EXPECT_FLOAT_EQ(v.r, 0.6f * 1.0f * 0.5f);
        EXPECT_EQ(v.a, 0.25f);
    }
    EXPECT_EQ(kwtest::quadCell(vs, 0), (TexCell{3, 2}));
}

TEST_F(BlockMeshTest, UntexturedFormHasFullBrightnessAndNoTexture) {
    // The two arguments are alpha and daylight.
    BlockMesh mesh(0.3f, 0.5f);
    EXPECT_EQ(mesh.getBrightness(), 1.0f);
    const auto vs = kwtest::verticesOf(mesh);
    ASSERT_EQ(vs.size(), 36u);
    for (size_t i = 0; i < vs.size(); ++i) {
        EXPECT_EQ(vs[i].u, 0.0f);
        EXPECT_EQ(vs[i].v, 1.0f);
        EXPECT_FLOAT_EQ(vs[i].r, CUBE_SHADES[i / 6] * 0.5f);
        EXPECT_EQ(vs[i].a, 0.3f);
    }
}

TEST_F(BlockMeshTest, BakesTheDaylightItIsGiven) {
    BlockMesh early(1, 1, 1.0f, 0.5f);
    BlockMesh late(1, 1, 1.0f, 1.0f);
    // The last vertex belongs to face 5, whose shade is 1.0, so with brightness 1.0 its colour is
    // the daylight itself.
    EXPECT_FLOAT_EQ(kwtest::verticesOf(early).back().r, 0.5f);
    EXPECT_FLOAT_EQ(kwtest::verticesOf(late).back().r, 1.0f);
}

}  // namespace
