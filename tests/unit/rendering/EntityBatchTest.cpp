/*
 * Checks how entities become vertices and how the meshes made from them follow the terrain.
 * buildEntityVertices turns the entities within an x and z range into floats with the brightness
 * baked in, EntityBatch keeps the mesh for one such range, and ChunkMeshRenderer queues and
 * applies rebuilds of its batches. A batch takes up terrain changes when build is called, so the
 * tests change the terrain first and build afterwards. The QuadMesh tests cover the single
 * textured quad on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Framework/Camera.h"
#include "Framework/Clock.h"
#include "Rendering/ChunkMeshRenderer.h"
#include "Rendering/Meshes/EntityBatch.h"
#include "Rendering/Meshes/EntityQuads.h"
#include "Rendering/Meshes/QuadMesh.h"
#include "World/IRailShapes.h"
#include "unit/rendering/MeshTestSupport.h"

using namespace kw;
using kwtest::Vertex;

namespace {

// Owns the terrain of each test. Batches and renderers get a plain pointer to it, so a test that
// replaces the terrain must not go on using one made before.
class EntityBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        useVertexArrays = true;  // meshes stay in memory: no GL context needed
        terrain = kwtest::emptyTerrain();
    }
    // The vertices of the chunk holding (x, z).
    std::vector<Vertex> chunkVertices(int x, int z, float daylight, const IRailShapes* rails = nullptr) {
        // Rounds down to the chunk's low corner: x = 20 gives 16, and the range 16 to 32 leaves
        // out 32. Integer division rounds toward zero, so this holds for coordinates from 0 up.
        const int x0 = x / 16 * 16, z0 = z / 16 * 16;
        const std::vector<float> f = buildEntityVertices(*terrain, rails, x0, x0 + 16, z0, z0 + 16, daylight);
        return kwtest::verticesOf(f.data(), static_cast<int>(f.size()));
    }
    // Height 40 is far above the entities, so the block shades the column without touching them.
    void roofOver(int x, int z) { terrain->setBlock(x, 40, z, 3); }

    std::unique_ptr<Terrain> terrain;
};

void expectBrightness(const std::vector<Vertex>& vs, float b) {
    // Without this check an empty list would pass, as the loop would compare nothing.
    ASSERT_FALSE(vs.empty());
    for (const Vertex& v : vs) {
        EXPECT_FLOAT_EQ(v.r, b);
        EXPECT_FLOAT_EQ(v.g, b);
        EXPECT_FLOAT_EQ(v.b, b);
        EXPECT_FLOAT_EQ(v.a, 1.0f);
    }
}

// A quad is 6 vertices * 9 floats = 54. Glass has six quads (324), doors and standing sprites four
// (216), wall sprites and rails one. A light depends on its direction: four quads for 5, one for
// 3.
TEST_F(EntityBatchTest, FloatCountPerKindOfEntity) {
    struct Case {
        Entity e;
        size_t floats;
    } cases[] = {
        {{5, 5, 5, ENTITY_GLASS, 5}, 324},       {{5, 5, 5, ENTITY_DOOR_A_CLOSED, 0}, 216},
        {{5, 5, 5, ENTITY_DOOR_B_OPEN, 0}, 216}, {{5, 5, 5, ENTITY_WALL_SPRITE, 2}, 54},
        {{5, 5, 5, ENTITY_LIGHT, 5}, 216},       {{5, 5, 5, ENTITY_LIGHT, 3}, 54},
        {{5, 5, 5, ENTITY_STANDING_A, 5}, 216},  {{5, 5, 5, ENTITY_RAIL, 5}, 54},
    };
    for (const Case& c : cases) {
        terrain = kwtest::emptyTerrain();
        terrain->addEntity(c.e);
        EXPECT_EQ(buildEntityVertices(*terrain, nullptr, 0, 16, 0, 16, 1.0f).size(), c.floats)
            << "type " << c.e.type << " dir " << c.e.dir;
    }
    // The first count gives one quad per entity and the others add the rest: 270 = 324 - 54 for
    // glass, 162 = 216 - 54 for a kind with four quads.
    EXPECT_EQ(entityFloatCount(3, 1, 1, 1), 54 * 3 + 270 + 162 + 162);
}

TEST_F(EntityBatchTest, LightSpriteStaysFullyBrightAtNightUnderARoof) {
    terrain->addEntity({4, 5, 4, ENTITY_LIGHT, 5});
    terrain->addEntity({6, 5, 4, ENTITY_LIGHT, 0});
    roofOver(4, 4);
    // The second light has direction 0 and so faces +z; its roof belongs over z = 5, the cell in
    // front of it.
    roofOver(6, 5);
    expectBrightness(chunkVertices(4, 4, 0.15f), 1.0f);
}

TEST_F(EntityBatchTest, WallSpriteIsShadedByTheRoofOverTheCellInFrontOfIt) {
    terrain->addEntity({10, 5, 10, ENTITY_WALL_SPRITE, 0});
    expectBrightness(chunkVertices(10, 10, 0.8f), 0.8f);
    roofOver(10, 10);  // over the sprite's own block: not the cell it faces
    expectBrightness(chunkVertices(10, 10, 0.8f), 0.8f);
    roofOver(10, 11);
    // A roof halves the daylight: 0.8 becomes 0.4.
    expectBrightness(chunkVertices(10, 10, 0.8f), 0.4f);
}

TEST_F(EntityBatchTest, GlassUnderARoofAtNight) {
    terrain->addEntity({3, 5, 3, ENTITY_GLASS, 5});
    // Glass is shaded by the roof over its own cell, unlike a wall sprite: 0.15 / 2 = 0.075.
    roofOver(3, 3);
    expectBrightness(chunkVertices(3, 3, 0.15f), 0.075f);
}

TEST_F(EntityBatchTest, DoorTurnsFromTheXPlaneToTheZPlaneWhenOpened) {
    terrain->addEntity({3, 10, 4, ENTITY_DOOR_A_CLOSED, 1});
    std::vector<Vertex> vs = chunkVertices(3, 4, 1.0f);
    ASSERT_EQ(vs.size(), 24u);
    // Starts outside the possible range, so the first vertex replaces both values.
    float yMin = 99, yMax = -99;
    for (const Vertex& v : vs) {
        EXPECT_FLOAT_EQ(v.x, 3.0f);
        EXPECT_GE(v.z, 4.0f);
        EXPECT_LE(v.z, 5.0f);
        yMin = std::min(yMin, v.y);
        yMax = std::max(yMax, v.y);
    }
    EXPECT_FLOAT_EQ(yMin, 10.0f);
    EXPECT_FLOAT_EQ(yMax, 12.0f);
    // Lower half first, upper half second; the two quads of a half face away from each other.
    EXPECT_EQ(kwtest::quadCell(vs, 0), (TexCell{1, 8}));
    // Each half has two quads, so the upper half starts at vertex 2 * 6 = 12.
    EXPECT_EQ(kwtest::quadCell(vs, 12), (TexCell{0, 8}));
    EXPECT_FLOAT_EQ(kwtest::windingNormal(vs[0], vs[1], vs[2]).x, -1.0f);
    EXPECT_FLOAT_EQ(kwtest::windingNormal(vs[6], vs[7], vs[8]).x, 1.0f);

    // The closed door has to go first, or its 24 vertices would be counted along with the open
    // one's.
    terrain->removeEntitiesAt(3, 10, 4, ENTITY_ANY);
    terrain->addEntity({3, 10, 4, ENTITY_DOOR_A_OPEN, 1});
    vs = chunkVertices(3, 4, 1.0f);
    ASSERT_EQ(vs.size(), 24u);
    for (const Vertex& v : vs) {
        EXPECT_FLOAT_EQ(v.z, 4.0f);
        EXPECT_GE(v.x, 3.0f);
        EXPECT_LE(v.x, 4.0f);
        EXPECT_GE(v.y, 10.0f);
        EXPECT_LE(v.y, 12.0f);
    }
}

TEST_F(EntityBatchTest, StandingSpriteIsTwoCrossedPlanesSeenFromBothSides) {
    terrain->addEntity({7, 2, 9, ENTITY_STANDING_B, 5});
    const std::vector<Vertex> vs = chunkVertices(7, 9, 1.0f);
    ASSERT_EQ(vs.size(), 24u);
    // The first two quads share the plane x = 7 + 0.5 and the last two the plane z = 9 + 0.5, so
    // the planes cross in the middle of the cell.
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(vs[i].x, 7.5f);
    for (int i = 12; i < 24; ++i) EXPECT_FLOAT_EQ(vs[i].z, 9.5f);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(kwtest::quadCell(vs, 6 * q), (TexCell{6, 8}));
    const Vec3 a = kwtest::windingNormal(vs[0], vs[1], vs[2]);
    const Vec3 b = kwtest::windingNormal(vs[6], vs[7], vs[8]);
    EXPECT_FLOAT_EQ(a.x, -b.x);
    // Two normals of zero would also pass the comparison above, so a collapsed quad is ruled out
    // here.
    EXPECT_NE(a.x, 0.0f);
}

TEST_F(EntityBatchTest, WallSpriteLiesOnTheFaceItWasPutOn) {
    // The sprite at (5, 7, 9) on face dir: the plane its quad lies in (axis
    // 0 x, 1 y, 2 z, at that coordinate), the way it faces (+1 or -1 along
    // the axis), and the wall sprite's cell on both triangles.
    struct Case {
        int32_t dir;
        const char* what;
        int axis;
        float plane;
        float facing;
    };
    const Case cases[] = {
        {FACE_POS_Z, "+z", 2, 10.0f, 1.0f}, {FACE_NEG_Z, "-z", 2, 9.0f, -1.0f},      {FACE_NEG_X, "-x", 0, 5.0f, -1.0f},
        {FACE_POS_X, "+x", 0, 6.0f, 1.0f},  {FACE_BOTTOM, "bottom", 1, 7.0f, -1.0f}, {FACE_TOP, "top", 1, 8.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        terrain = kwtest::emptyTerrain();
        terrain->addEntity({5, 7, 9, ENTITY_WALL_SPRITE, c.dir});
        const std::vector<Vertex> vs = chunkVertices(5, 9, 1.0f);
        ASSERT_EQ(vs.size(), 6u);
        // The low corner of the sprite's cell. Along the two axes within the plane, the vertices
        // must stay between it and one more.
        const float low[3] = {5, 7, 9};
        for (const Vertex& v : vs) {
            const float at[3] = {v.x, v.y, v.z};
            for (int axis = 0; axis < 3; ++axis) {
                if (axis == c.axis) {
                    EXPECT_FLOAT_EQ(at[axis], c.plane) << "axis " << axis;
                } else {
                    EXPECT_GE(at[axis], low[axis]) << "axis " << axis;
                    EXPECT_LE(at[axis], low[axis] + 1) << "axis " << axis;
                }
            }
        }
        // Both triangles are checked, since a quad with one of them wound the wrong way would lose
        // half its picture to culling.
        for (size_t t = 0; t < 6; t += 3) {
            const Vec3 n = kwtest::windingNormal(vs[t], vs[t + 1], vs[t + 2]);
            const float along[3] = {n.x, n.y, n.z};
            EXPECT_GT(along[c.axis] * c.facing, 0.0f) << "triangle " << t / 3;
        }
        EXPECT_EQ(kwtest::quadCell(vs, 0), (TexCell{2, 8}));
    }
}

TEST_F(EntityBatchTest, GlassShowsItsCellOnAllSixFaces) {
    terrain->addEntity({5, 7, 9, ENTITY_GLASS, 5});
    const std::vector<Vertex> vs = chunkVertices(5, 9, 1.0f);
    ASSERT_EQ(vs.size(), 36u);
    // Faces -x, +x, top, bottom, +z, -z: each on its own side of the cell.
    const int axis[6] = {0, 0, 1, 1, 2, 2};
    // The cell's low corner is (5, 7, 9), so a + side lies one higher: 6, 8 and 10.
    const float plane[6] = {5, 6, 8, 7, 10, 9};
    for (size_t q = 0; q < 6; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(kwtest::quadCell(vs, 6 * q), (TexCell{4, 8}));
        for (size_t i = 6 * q; i < 6 * q + 6; ++i) {
            const float at[3] = {vs[i].x, vs[i].y, vs[i].z};
            EXPECT_FLOAT_EQ(at[axis[q]], plane[q]);
        }
        // The whole cell, corner to corner.
        float uMin = 9, uMax = -9, vMin = 9, vMax = -9;
        for (size_t i = 6 * q; i < 6 * q + 6; ++i) {
            uMin = std::min(uMin, vs[i].u);
            uMax = std::max(uMax, vs[i].u);
            vMin = std::min(vMin, vs[i].v);
            vMax = std::max(vMax, vs[i].v);
        }
        // Cell {4, 8} spans u from 8 / 16 to 9 / 16 and v from 4 / 16 to 5 / 16.
        EXPECT_FLOAT_EQ(uMin, 0.5f);
        EXPECT_FLOAT_EQ(uMax, 0.5625f);
        EXPECT_FLOAT_EQ(vMin, 0.25f);
        EXPECT_FLOAT_EQ(vMax, 0.3125f);
    }
}

class FixedRails : public IRailShapes {
public:
    // Gives the same cell for every rail, one that the default straight rail does not use, and
    // notes who was asked about. The list is mutable because this method is const.
    void railCell(const BlockPos& pos, int32_t& row, int32_t& column) const override {
        asked.push_back(pos);
        row = 7;
        column = 10;
    }
    mutable std::vector<BlockPos> asked;
};

TEST_F(EntityBatchTest, RailLiesJustAboveItsBlockWithTheShapeItsManagerGives) {
    terrain->addEntity({2, 3, 4, ENTITY_RAIL, 5});
    FixedRails rails;
    std::vector<Vertex> vs = chunkVertices(2, 4, 1.0f, &rails);
    ASSERT_EQ(vs.size(), 6u);
    // The rail's block has its top at 3 + 1 = 4; the extra 0.1 lifts the quad clear of that plane.
    for (const Vertex& v : vs) EXPECT_FLOAT_EQ(v.y, 4.1f);
    EXPECT_EQ(kwtest::quadCell(vs, 0), (TexCell{7, 10}));
    // One rail must lead to one question, asked with the rail's own position.
    ASSERT_EQ(rails.asked.size(), 1u);
    EXPECT_EQ(rails.asked[0], BlockPos(2, 3, 4));
    // Without a rail manager every rail is straight.
    vs = chunkVertices(2, 4, 1.0f);
    EXPECT_EQ(kwtest::quadCell(vs, 0), (TexCell{3, 10}));
}

TEST_F(EntityBatchTest, AnEntityOnAChunkEdgeBelongsToOneBatchOnly) {
    // x = 32 is the upper end of the first range and the lower end of the second. The lower end
    // counts and the upper does not, so the sprite is drawn once.
    terrain->addEntity({32, 5, 5, ENTITY_WALL_SPRITE, 3});
    EntityBatch chunk1(terrain.get(), nullptr, 16, 32, 0, 16, 1.0f);
    EntityBatch chunk2(terrain.get(), nullptr, 32, 48, 0, 16, 1.0f);
    EXPECT_TRUE(chunk1.isEmpty());
    EXPECT_EQ(chunk1.getMesh(), nullptr);
    ASSERT_FALSE(chunk2.isEmpty());
    EXPECT_EQ(chunk2.getMesh()->getVertexCount(), 6);
}

TEST_F(EntityBatchTest, RemovingTheLastEntityDeletesTheMesh) {
    terrain->addEntity({20, 5, 20, ENTITY_GLASS, 5});
    EntityBatch batch(terrain.get(), nullptr, 16, 32, 16, 32, 1.0f);
    ASSERT_NE(batch.getMesh(), nullptr);
    EXPECT_EQ(batch.getMesh()->getVertexCount(), 36);
    terrain->addEntity({21, 5, 20, ENTITY_WALL_SPRITE, 0});
    batch.build(1.0f);
    // 36 vertices of glass and 6 of the wall sprite. The mesh is fetched again after each build
    // rather than kept in a variable, as a build can delete it.
    EXPECT_EQ(batch.getMesh()->getVertexCount(), 42);
    terrain->removeEntitiesAt(20, 5, 20, ENTITY_ANY);
    terrain->removeEntitiesAt(21, 5, 20, ENTITY_ANY);
    batch.build(1.0f);
    EXPECT_TRUE(batch.isEmpty());
    EXPECT_EQ(batch.getMesh(), nullptr);
    batch.draw();  // nothing to draw, and no mesh to touch
}

TEST_F(EntityBatchTest, DaylightRebuildBakesTheNewLevel) {
    terrain->addEntity({20, 5, 20, ENTITY_STANDING_A, 5});
    EntityBatch batch(terrain.get(), nullptr, 16, 32, 16, 32, 1.0f);
    // The batch was made at level 1, so finding 0.25 in every vertex shows that build replaces the
    // old colours.
    batch.build(0.25f);
    const std::vector<Vertex> vs = kwtest::verticesOf(*batch.getMesh());
    expectBrightness(vs, 0.25f);
}

TEST(QuadMeshTest, CellFormPutsTheCellsTopRowAtTheTopEdge) {
    useVertexArrays = true;
    QuadMesh quad(0, 8, 10, 20, 32, 32);
    const std::vector<Vertex> vs = kwtest::verticesOf(quad);
    ASSERT_EQ(vs.size(), 6u);
    // y grows upward: the top edge is at 20 + 32 = 52 and takes v = 0, the bottom edge at 20 takes
    // v = 1 / 16. Column 8 gives u from 8 / 16 to 9 / 16.
    const float expected[6][4] = {{10, 52, 0.5f, 0},          {10, 20, 0.5f, 0.0625f}, {42, 20, 0.5625f, 0.0625f},
                                  {42, 20, 0.5625f, 0.0625f}, {42, 52, 0.5625f, 0},    {10, 52, 0.5f, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(vs[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(vs[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(vs[i].z, 0.0f);
        EXPECT_FLOAT_EQ(vs[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(vs[i].v, expected[i][3]) << i;
        EXPECT_FLOAT_EQ(vs[i].a, 1.0f);
    }
    // Counter-clockwise seen from the camera, so culling keeps it.
    EXPECT_GT(kwtest::windingNormal(vs[0], vs[1], vs[2]).z, 0.0f);
    EXPECT_GT(kwtest::windingNormal(vs[3], vs[4], vs[5]).z, 0.0f);
}

TEST(QuadMeshTest, TexelFormDividesBy256AndKeepsItsAlpha) {
    useVertexArrays = true;
    // The rectangle lists both u values, then both v values: 128 / 256 = 0.5, 144 / 256 = 0.5625,
    // then 0 and 128 / 256 = 0.5.
    QuadMesh quad(TexelRect{128, 144, 0, 128}, 5, 6, 7, 8, 0.5f);
    const std::vector<Vertex> vs = kwtest::verticesOf(quad);
    ASSERT_EQ(vs.size(), 6u);
    EXPECT_FLOAT_EQ(vs[0].u, 0.5f);
    EXPECT_FLOAT_EQ(vs[0].v, 0.0f);
    EXPECT_FLOAT_EQ(vs[2].u, 0.5625f);
    EXPECT_FLOAT_EQ(vs[2].v, 0.5f);
    // Vertex 2 is the lower right corner, at x = 5 + 7; vertex 0 is the upper left one, at y = 6 +
    // 8.
    EXPECT_FLOAT_EQ(vs[2].x, 12.0f);
    EXPECT_FLOAT_EQ(vs[0].y, 14.0f);
    for (const Vertex& v : vs) {
        EXPECT_FLOAT_EQ(v.r, 1.0f);
        EXPECT_FLOAT_EQ(v.a, 0.5f);
    }
}

}  // namespace

namespace {

// Passes the terrain's news on as the landscape renderer does.
class ForwardChanges : public Observer<BlockPos> {
public:
    // The renderer is not owned and must still exist whenever the terrain reports a change.
    explicit ForwardChanges(ChunkMeshRenderer* r) : renderer(r) {}
    void notify(const BlockPos& pos) override { renderer->blockChanged(pos); }
    ChunkMeshRenderer* renderer;
};

TEST_F(EntityBatchTest, ChunkRendererRebuildsTheBatchOfTheChangedChunkOnly) {
    useManualClock(100000);
    // The camera stands in chunk 56 / 16 = 3 on both axes, the middle of the ring built below.
    Camera camera(40.0f, Vec3(56.5f, 40, 56.5f), Vec3(0, 0, 1), Vec3(0, 1, 0));
    ChunkMeshRenderer r(terrain.get(), nullptr, &camera, nullptr, ViewSettings{0, false});
    for (int n = 0; n < 8; ++n) r.creationStep(3, 3);  // the ring around chunk (3, 3)
    ASSERT_EQ(r.chunkCount(), 9);
    for (int i = 2; i <= 4; ++i)
        for (int j = 2; j <= 4; ++j) {
            ASSERT_NE(r.batchAt(i, j), nullptr);
            EXPECT_TRUE(r.batchAt(i, j)->isEmpty());
        }
    // Chunk (5, 3) lies outside the ring and has no batch, so the lookup gives null.
    EXPECT_EQ(r.batchAt(5, 3), nullptr);
    ForwardChanges forward(&r);
    terrain->addObserver(&forward);
    // 48 is 3 * 16, the first column of chunk 3, so chunk (2, 3) is affected too. In z, 50 - 48 =
    // 2 is away from the edge and brings in no further chunk.
    terrain->addEntity({48, 5, 50, ENTITY_GLASS, 5});  // local x 0
    // The neighbour across the edge is refreshed too: a rail there may change its shape.
    std::vector<std::pair<int, bool>> queued;
    // Packs the chunk into one number, so that (3, 3) reads as 303 and order, chunk and kind can
    // be compared at once.
    for (const ChunkRequest& c : r.getChanges()) queued.emplace_back(c.i * 100 + c.j, c.entities);
    EXPECT_EQ(queued, (std::vector<std::pair<int, bool>>{{303, true}, {203, false}, {203, true}}));
    r.applyChanges();
    EXPECT_FALSE(r.batchAt(3, 3)->isEmpty());
    // The neighbour was queued for a rebuild as well, but the glass lies outside its range, so its
    // batch stays empty.
    EXPECT_TRUE(r.batchAt(2, 3)->isEmpty());
    terrain->removeEntitiesAt(48, 5, 50, ENTITY_ANY);
    r.applyChanges();
    EXPECT_TRUE(r.batchAt(3, 3)->isEmpty());
    // The clock is global; without this, later tests would go on with the time frozen at 100000.
    setClockSource(nullptr);
}

}  // namespace
