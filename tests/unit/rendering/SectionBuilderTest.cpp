// The vertices of one chunk section: faces, their light and cells, fences
// and the glow of light sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "MeshTestSupport.h"
#include "Rendering/Daylight.h"
#include "Rendering/Meshes/SectionBuilder.h"

using namespace kw;
using kwtest::Vertex;

namespace {

// Emission order of cube faces: +z, -z, -x, +x, bottom, top.
const Vec3 FACE_NORMALS[FACE_COUNT] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};

class SectionBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        useVertexArrays = true;
        kw::daylight = 0.5f;
        terrain = kwtest::emptyTerrain();
    }

    // Section s of the chunk holding x, z.
    std::vector<Vertex> section(int x, int z, int s, const Terrain* t = nullptr) {
        const int x0 = x / 16 * 16, z0 = z / 16 * 16;
        const int n = builder.build(t ? *t : *terrain, x0, x0 + 16, z0, z0 + 16, s, buffer);
        EXPECT_EQ(n % (NUM_COMPS * 6), 0);
        return kwtest::verticesOf(buffer.data(), n);
    }

    // Every vertex of quad q has this brightness, and r = g = b, alpha 1.
    static void expectQuadBrightness(const std::vector<Vertex>& vs, int q, float brightness) {
        for (int i = q * 6; i < q * 6 + 6; ++i) {
            EXPECT_FLOAT_EQ(vs[i].r, brightness) << "quad " << q;
            EXPECT_EQ(vs[i].g, vs[i].r);
            EXPECT_EQ(vs[i].b, vs[i].r);
            EXPECT_EQ(vs[i].a, 1.0f);
        }
    }

    std::unique_ptr<Terrain> terrain;
    SectionBuilder builder;
    std::vector<float> buffer;
};

TEST_F(SectionBuilderTest, LoneCubeShowsSixFacesWithTheirFactors) {
    terrain->setBlock(8, 20, 8, 3);
    EXPECT_TRUE(section(8, 8, 0).empty());
    const auto vs = section(8, 8, 1);
    ASSERT_EQ(vs.size(), 36u);
    // The cell under a block always has that block above it: the bottom is shaded twice.
    const float factors[FACE_COUNT] = {0.6f, 0.6f, 0.8f, 0.8f, 0.25f, 1.0f};
    for (int face = 0; face < FACE_COUNT; ++face) {
        expectQuadBrightness(vs, face, factors[face] * kw::daylight);
        const Vec3 n = FACE_NORMALS[face];
        const float plane = n.x + n.y + n.z > 0 ? 1.0f : 0.0f;
        for (int i = face * 6; i < face * 6 + 6; ++i) {
            EXPECT_EQ(std::fabs((vs[i].pos() - Vec3(8, 20, 8)).dot(n)), plane) << "face " << face;
        }
        EXPECT_GT(kwtest::windingNormal(vs[face * 6], vs[face * 6 + 1], vs[face * 6 + 2]).dot(n), 0);
        EXPECT_EQ(kwtest::quadCell(vs, face * 6), (TexCell{0, 2}));
    }
}

TEST_F(SectionBuilderTest, RoofDarkensOnlyTheTopFace) {
    terrain->setBlock(8, 20, 8, 3);
    terrain->setBlock(8, 30, 8, 3);
    const auto vs = section(8, 8, 1);
    ASSERT_EQ(vs.size(), 72u);  // the lower block comes first (y before y)
    const float factors[FACE_COUNT] = {0.6f, 0.6f, 0.8f, 0.8f, 0.25f, 0.5f};
    for (int face = 0; face < FACE_COUNT; ++face) expectQuadBrightness(vs, face, factors[face] * kw::daylight);
}

TEST_F(SectionBuilderTest, OnlyOpenFacesAreBuilt) {
    // What stands beside a block's +x face decides whether the face is drawn.
    const struct {
        uint8_t neighbour;
        size_t vertices;  // of both cells together
    } cases[] = {{0, 36}, {BLOCK_FENCE, 36 + 36}, {BLOCK_ENTITY, 36}, {BLOCK_DOOR, 36}, {5, 60}};
    for (const auto& c : cases) {
        terrain->clear();
        terrain->setBlock(8, 20, 8, 3);
        terrain->setBlock(9, 20, 8, c.neighbour);
        EXPECT_EQ(section(8, 8, 1).size(), c.vertices) << "neighbour " << int(c.neighbour);
    }
    // A block buried on all six sides gives nothing.
    terrain->clear();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) terrain->setBlock(8 + dx, 20 + dy, 8 + dz, 4);
    EXPECT_EQ(section(8, 8, 1).size(), 54u * 6u);  // the outside of the 3 x 3 x 3 lump
}

TEST_F(SectionBuilderTest, WorldEdgesCountAsOpenAndAreReadSafely) {
    // Fill the top and bottom layer of the far corner chunk: every block
    // touches an edge of the grid, so neighbours outside it are asked for.
    for (int x = 240; x < 256; ++x)
        for (int z = 240; z < 256; ++z) {
            terrain->setBlock(x, 63, z, 2);
            terrain->setBlock(x, 0, z, 2);
        }
    // Per layer: 256 tops, 256 bottoms, 4 x 16 sides.
    EXPECT_EQ(section(250, 250, 3).size(), (256u + 256u + 64u) * 6u);
    EXPECT_EQ(section(250, 250, 0).size(), (256u + 256u + 64u) * 6u);
    terrain->clear();
    terrain->setBlock(0, 0, 0, 2);
    EXPECT_EQ(section(0, 0, 0).size(), 36u);
}

TEST_F(SectionBuilderTest, EntityPlaceholdersAndAirDrawNothing) {
    terrain->setBlock(3, 5, 3, BLOCK_ENTITY);
    terrain->setBlock(4, 5, 3, BLOCK_DOOR);
    EXPECT_TRUE(section(3, 3, 0).empty());
}

TEST_F(SectionBuilderTest, GrassSidesFollowWhatCoversIt) {
    const struct {
        uint8_t cover;
        TexCell sides;
        bool topShown;
    } cases[] = {{0, {1, 0}, true}, {3, {0, 1}, false}, {BLOCK_FENCE, {1, 0}, true}};
    for (const auto& c : cases) {
        terrain->clear();
        terrain->setBlock(8, 20, 8, 1);
        terrain->setBlock(8, 21, 8, c.cover);
        const auto vs = section(8, 8, 1);
        ASSERT_GE(vs.size(), (c.topShown ? 36u : 30u)) << "cover " << int(c.cover);
        for (int face = 0; face < 4; ++face) EXPECT_EQ(kwtest::quadCell(vs, face * 6), c.sides) << int(c.cover);
        EXPECT_EQ(kwtest::quadCell(vs, 4 * 6), (TexCell{0, 1})) << "bottom";
        if (c.topShown) {
            EXPECT_EQ(kwtest::quadCell(vs, 5 * 6), (TexCell{0, 0})) << "top";
        }
        // The override keeps the corners' order: corner 0 is the cell's top left.
        EXPECT_EQ(vs[0].u, c.sides.column / 16.0f);
        EXPECT_EQ(vs[0].v, c.sides.row / 16.0f);
    }
}

TEST_F(SectionBuilderTest, BlockValuesShowTheirCells) {
    const struct {
        uint8_t value;
        TexCell cell;
    } cases[] = {{64, {7, 7}}, {9, {1, 0}}, {47, {5, 6}}, {2, {0, 1}}};
    for (const auto& c : cases) {
        terrain->clear();
        terrain->setBlock(8, 20, 8, c.value);
        const auto vs = section(8, 8, 1);
        for (int face = 0; face < 6; ++face) EXPECT_EQ(kwtest::quadCell(vs, face * 6), c.cell) << int(c.value);
    }
}

// --- fences ---

struct FenceFaceSpec {
    Vec3 normal;
    Vec3 firstCorner;  // relative to the cell
    float shade;
};

TEST_F(SectionBuilderTest, LoneFenceIsAPostWithOrderedCornersAndShades) {
    terrain->setBlock(8, 20, 8, BLOCK_FENCE);
    const auto vs = section(8, 8, 1);
    ASSERT_EQ(vs.size(), 36u);
    // +z, -z, -x, +x sides from their lower left seen from outside, the top
    // from (min x, max z), the bottom from (min x, min z).
    const FenceFaceSpec faces[6] = {
        {{0, 0, 1}, {0.3f, 0, 0.7f}, 0.4f},  {{0, 0, -1}, {0.7f, 0, 0.3f}, 0.4f},
        {{-1, 0, 0}, {0.3f, 0, 0.3f}, 0.2f}, {{1, 0, 0}, {0.7f, 0, 0.7f}, 0.2f},
        {{0, 1, 0}, {0.3f, 1, 0.7f}, 0.0f},  {{0, -1, 0}, {0.3f, 0, 0.3f}, 0.5f},
    };
    const TexCellRect cell = texCellRect(FENCE_CELL);
    for (int f = 0; f < 6; ++f) {
        const Vertex* q = &vs[f * 6];
        EXPECT_GT(kwtest::windingNormal(q[0], q[1], q[2]).dot(faces[f].normal), 0) << "face " << f;
        EXPECT_GT(kwtest::windingNormal(q[3], q[4], q[5]).dot(faces[f].normal), 0) << "face " << f;
        const Vec3 first = q[0].pos() - Vec3(8, 20, 8);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(first[axis], faces[f].firstCorner[axis], 1e-5f) << f;
        // Corners 0, 1, 2, 2, 3, 0 take texture (0,0), (1,0), (1,1), (1,1), (0,1), (0,0) of the cell.
        const float tu[6] = {0, 1, 1, 1, 0, 0}, tv[6] = {0, 0, 1, 1, 1, 0};
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(q[i].u, cell.uMin + tu[i] * (cell.uMax - cell.uMin)) << f << "/" << i;
            EXPECT_FLOAT_EQ(q[i].v, cell.vMin + tv[i] * (cell.vMax - cell.vMin)) << f << "/" << i;
        }
        expectQuadBrightness(vs, f, kw::daylight * (1.0f - faces[f].shade));
    }
}

// The quads (as first-vertex indices, in emission order) that belong to the
// cell: those whose solid side, just behind the face, lies inside it.
std::vector<size_t> quadsOfCell(const std::vector<Vertex>& vs, const BlockPos& cell) {
    std::vector<size_t> out;
    for (size_t i = 0; i + 6 <= vs.size(); i += 6) {
        Vec3 centre;
        for (size_t k = i; k < i + 6; ++k) centre += vs[k].pos() * (1.0f / 6.0f);
        const Vec3 inside = centre - kwtest::windingNormal(vs[i], vs[i + 1], vs[i + 2]).normalized() * 0.01f;
        if (BlockPos(inside) == cell) out.push_back(i);
    }
    return out;
}

TEST_F(SectionBuilderTest, FenceArmsReachConnectedFences) {
    const struct {
        BlockPos at;
        std::vector<BlockPos> others;
        size_t vertices;
    } cases[] = {
        {{8, 20, 8}, {}, 36},
        {{8, 20, 8}, {{7, 20, 8}, {9, 20, 8}, {8, 20, 7}, {8, 20, 9}}, 132},
        {{8, 20, 8}, {{8, 21, 8}, {9, 21, 8}, {9, 20, 9}}, 36},  // above and diagonal do not join
        {{8, 20, 8}, {{8, 20, 9}, {9, 20, 8}}, 84},
        {{0, 20, 8}, {{1, 20, 8}}, 60},                          // no -x arm into the void
        {{5, 20, 0}, {{5, 19, 255}, {4, 20, 255}}, 36},          // nor a -z arm wrapping round
        {{255, 20, 255}, {{254, 20, 255}}, 60},
    };
    for (const auto& c : cases) {
        terrain->clear();
        terrain->setBlock(c.at.x, c.at.y, c.at.z, BLOCK_FENCE);
        for (const BlockPos& o : c.others) terrain->setBlock(o.x, o.y, o.z, BLOCK_FENCE);
        const auto vs = section(c.at.x, c.at.z, 1);
        const auto own = quadsOfCell(vs, c.at);
        EXPECT_EQ(own.size() * 6, c.vertices) << "fence at " << c.at.x << "," << c.at.y << "," << c.at.z;
        // Its quads are one run: a fence is written in one piece.
        if (!own.empty()) {
            EXPECT_EQ(own.back() - own.front(), (own.size() - 1) * 6);
        }
        for (size_t q : own) {
            for (size_t i = q; i < q + 6; ++i) {
                EXPECT_GE(vs[i].x - c.at.x, 0.0f);
                EXPECT_GE(vs[i].z - c.at.z, 0.0f);
            }
        }
    }
}

TEST_F(SectionBuilderTest, FullyConnectedFenceArmsInOrder) {
    const BlockPos at(8, 20, 8);
    terrain->setBlock(8, 20, 8, BLOCK_FENCE);
    terrain->setBlock(7, 20, 8, BLOCK_FENCE);
    terrain->setBlock(9, 20, 8, BLOCK_FENCE);
    terrain->setBlock(8, 20, 7, BLOCK_FENCE);
    terrain->setBlock(8, 20, 9, BLOCK_FENCE);
    const auto vs = section(8, 8, 1);
    const auto own = quadsOfCell(vs, at);
    ASSERT_EQ(own.size(), 22u);
    // Arms after the post: -x, +x, -z, +z; each shows two long sides, top, bottom.
    const struct {
        float minX, maxX, minZ, maxZ;
    } arms[4] = {{0, 0.3f, 0.3f, 0.7f}, {0.7f, 1, 0.3f, 0.7f}, {0.3f, 0.7f, 0, 0.3f}, {0.3f, 0.7f, 0.7f, 1}};
    const Vec3 armFaceNormals[2][4] = {{{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}},
                                       {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}};
    for (int a = 0; a < 4; ++a) {
        for (int f = 0; f < 4; ++f) {
            const size_t q = own[6 + a * 4 + f];
            for (size_t i = q; i < q + 6; ++i) {
                const Vec3 p = vs[i].pos() - Vec3(8, 20, 8);
                EXPECT_TRUE(p.x >= arms[a].minX - 1e-5f && p.x <= arms[a].maxX + 1e-5f) << "arm " << a;
                EXPECT_TRUE(p.z >= arms[a].minZ - 1e-5f && p.z <= arms[a].maxZ + 1e-5f) << "arm " << a;
                EXPECT_TRUE(p.y >= 0.5f - 1e-5f && p.y <= 0.75f + 1e-5f) << "arm " << a;
            }
            EXPECT_GT(kwtest::windingNormal(vs[q], vs[q + 1], vs[q + 2]).dot(armFaceNormals[a / 2][f]), 0)
                << "arm " << a << " face " << f;
        }
    }
}

TEST_F(SectionBuilderTest, FenceUnderRoofIsHalfLitAndNeverGlows) {
    terrain->setBlock(8, 20, 8, BLOCK_FENCE);
    terrain->setBlock(8, 40, 8, 3);
    terrain->addEntity(Entity(8, 20, 9, ENTITY_LIGHT, 5));
    const auto vs = section(8, 8, 1);
    ASSERT_EQ(vs.size(), 36u);
    expectQuadBrightness(vs, 4, 0.5f * kw::daylight);  // the top
    expectQuadBrightness(vs, 0, 0.5f * kw::daylight * 0.6f);
}

// --- light sprites ---

TEST(LightGlowTest, FallsFromFullToHalfAtTheReach) {
    const struct {
        float d, glow;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 0.875f}, {std::sqrt(2.0f), 0.75f}, {2.0f, 0.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(lightGlow(c.d), c.glow) << c.d;
}

TEST_F(SectionBuilderTest, StandingLightBrightensNearbyCorners) {
    kw::daylight = 0.2f;
    terrain->setBlock(8, 20, 8, 3);
    terrain->addEntity(Entity(8, 21, 8, ENTITY_LIGHT, 5));
    const auto vs = section(8, 8, 1);
    ASSERT_EQ(vs.size(), 36u);
    for (const Vertex& v : vs) {
        // Corners at the light's height are sqrt(0.5) away, those below sqrt(1.5).
        const float d = v.y == 21.0f ? std::sqrt(0.5f) : std::sqrt(1.5f);
        EXPECT_FLOAT_EQ(v.r, lightGlow(d)) << v.x << "," << v.y << "," << v.z;
    }
    // In full kw::daylight the top face stays at 1.
    kw::daylight = 1.0f;
    const auto day = section(8, 8, 1);
    for (int i = 30; i < 36; ++i) EXPECT_EQ(day[i].r, 1.0f);
}

TEST_F(SectionBuilderTest, WallLightShinesOnlyToItsSide) {
    kw::daylight = 0.2f;
    // A light on the -x face of the block at (10, 20, 8) does not light what lies beyond x = 10.
    terrain->setBlock(11, 20, 8, 3);
    terrain->addEntity(Entity(10, 20, 8, ENTITY_LIGHT, FACE_NEG_X));
    for (const Vertex& v : section(11, 8, 1)) EXPECT_LT(v.r, 0.5f) << v.x << "," << v.y << "," << v.z;
    terrain->clear();
    terrain->setBlock(9, 20, 8, 3);
    bool lit = false;
    for (const Vertex& v : section(9, 8, 1)) lit = lit || v.r >= 0.5f;
    EXPECT_TRUE(lit);
}

TEST_F(SectionBuilderTest, GlowMatchesADirectScanOverManyLights) {
    // Two worlds with the same blocks, one also holding 1,200 lights packed
    // across chunk and section boundaries and the grid's edges: every vertex
    // must carry the light of the full definition, found by a scan of every entity.
    constexpr int SIDE = 24;
    auto lit = kwtest::emptyTerrain();
    srand(12345);
    for (int x = 0; x < SIDE; ++x)
        for (int y = 0; y < SIDE; ++y)
            for (int z = 0; z < SIDE; ++z) {
                const uint8_t v = (rand() % 100 < 35) ? uint8_t(1 + rand() % 64) : 0;
                terrain->setBlock(x, y, z, v);
                lit->setBlock(x, y, z, v);
            }
    const int dirs[5] = {0, 1, 2, 3, 5};
    for (int i = 0; i < 1200; ++i) {
        lit->addEntity(Entity(rand() % SIDE, rand() % (SIDE + 4), rand() % SIDE, ENTITY_LIGHT, dirs[rand() % 5]));
    }
    lit->addEntity(Entity(5, 5, 5, ENTITY_GLASS, 0));  // not a light

    int glowing = 0;
    // In full daylight faces at full light skip the lookup; at dusk every face asks.
    for (float day : {0.5f, 1.0f, 0.15f}) {
    kw::daylight = day;
    for (int cx = 0; cx < SIDE; cx += 16)
        for (int cz = 0; cz < SIDE; cz += 16)
            for (int s = 0; s < 2; ++s) {
                const auto plain = section(cx, cz, s);
                const auto shone = section(cx, cz, s, lit.get());
                ASSERT_EQ(plain.size(), shone.size());
                for (size_t i = 0; i < plain.size(); ++i) {
                    float expected = plain[i].r;
                    const float d = lit->nearestLightDistance(shone[i].x, shone[i].y, shone[i].z);
                    if (d <= 2.0f && lightGlow(d) > expected) {
                        expected = lightGlow(d);
                        ++glowing;
                    }
                    ASSERT_EQ(shone[i].r, expected) << "vertex " << i << " at " << shone[i].x << ","
                                                    << shone[i].y << "," << shone[i].z << " daylight " << day;
                }
            }
    }
    EXPECT_GT(glowing, 5000);
}

}  // namespace
