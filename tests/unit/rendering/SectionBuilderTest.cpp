// The vertices of one chunk section: faces, their light and cells, fences
// and the glow of light sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "MeshTestSupport.h"
#include "Rendering/Meshes/SectionBuilder.h"
#include "support/TestSupport.h"

using namespace kw;
using kwtest::FACE_NORMALS;
using Vertex = kwtest::SectionVertex;

namespace {

// The face group of a quad with this outward normal.
int groupOf(const Vec3& normal) {
    for (int g = 0; g < FACE_COUNT; ++g)
        if (normal.normalized().dot(FACE_NORMALS[g]) > 0.99f) return g;
    return -1;
}

// A section's face is one quad of its four corners.
constexpr int FACE_VERTICES = 4;

// The quads (as first-vertex indices, in emission order) that belong to the
// cell: those whose solid side, just behind the face, lies inside it.
std::vector<size_t> quadsOfCell(const std::vector<Vertex>& vs, const BlockPos& cell) {
    std::vector<size_t> out;
    for (size_t i = 0; i + FACE_VERTICES <= vs.size(); i += FACE_VERTICES) {
        Vec3 centre;
        for (size_t k = i; k < i + FACE_VERTICES; ++k) centre += vs[k].pos() * 0.25f;
        const Vec3 inside = centre - kwtest::windingNormal(vs[i], vs[i + 1], vs[i + 2]).normalized() * 0.01f;
        if (BlockPos(inside) == cell) out.push_back(i);
    }
    return out;
}

class SectionBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        useVertexArrays = true;
        terrain = kwtest::emptyTerrain();
        // Each face on its own quad: what a face shows. Joining is tested below.
        builder.setJoinFaces(false);
    }

    // Section s of the chunk holding x, z.
    std::vector<Vertex> section(int x, int z, int s, const Terrain* t = nullptr) {
        const int x0 = x / 16 * 16, z0 = z / 16 * 16;
        const int n = builder.build(t ? *t : *terrain, x0, x0 + 16, z0, z0 + 16, day, s, buffer);
        EXPECT_EQ(n % (SECTION_COMPS * FACE_VERTICES), 0);
        return kwtest::sectionVerticesOf(buffer.data(), n);
    }

    // The cell quad q (its first vertex) shows; its four corners name the same.
    static TexCell cellOf(const std::vector<Vertex>& vs, size_t q) {
        const TexCell cell = kwtest::layerCell(vs[q].layer);
        for (size_t i = q + 1; i < q + FACE_VERTICES; ++i) EXPECT_EQ(kwtest::layerCell(vs[i].layer), cell);
        return cell;
    }

    // Every vertex of quad q has this brightness, and r = g = b, alpha 1.
    static void expectQuadBrightness(const std::vector<Vertex>& vs, int q, float brightness) {
        for (int i = q * FACE_VERTICES; i < (q + 1) * FACE_VERTICES; ++i) {
            EXPECT_FLOAT_EQ(vs[i].r, brightness) << "quad " << q;
            EXPECT_EQ(vs[i].g, vs[i].r);
            EXPECT_EQ(vs[i].b, vs[i].r);
            EXPECT_EQ(vs[i].a, 1.0f);
        }
    }

    float day = 0.5f;
    std::unique_ptr<Terrain> terrain;
    SectionBuilder builder;
    std::vector<float> buffer;
};

TEST_F(SectionBuilderTest, LoneCubeShowsSixFacesWithTheirFactors) {
    terrain->setBlock(8, 20, 8, 3);
    EXPECT_TRUE(section(8, 8, 0).empty());
    const auto vs = section(8, 8, 1);
    ASSERT_EQ(vs.size(), 24u);
    // The cell under a block always has that block above it: the bottom is shaded twice.
    const float factors[FACE_COUNT] = {0.6f, 0.6f, 0.8f, 0.8f, 0.25f, 1.0f};
    for (int face = 0; face < FACE_COUNT; ++face) {
        expectQuadBrightness(vs, face, factors[face] * day);
        const Vec3 n = FACE_NORMALS[face];
        const float plane = n.x + n.y + n.z > 0 ? 1.0f : 0.0f;
        for (int i = face * 4; i < face * 4 + 4; ++i) {
            EXPECT_EQ(std::fabs((vs[i].pos() - Vec3(8, 20, 8)).dot(n)), plane) << "face " << face;
        }
        EXPECT_GT(kwtest::windingNormal(vs[face * 4], vs[face * 4 + 1], vs[face * 4 + 2]).dot(n), 0);
        EXPECT_GT(kwtest::windingNormal(vs[face * 4 + 2], vs[face * 4 + 3], vs[face * 4]).dot(n), 0);
        EXPECT_EQ(cellOf(vs, size_t(face) * 4), (TexCell{0, 2}));
    }
}

TEST_F(SectionBuilderTest, RoofDarkensOnlyTheTopFace) {
    terrain->setBlock(8, 20, 8, 3);
    terrain->setBlock(8, 30, 8, 3);
    const auto vs = section(8, 8, 1);
    ASSERT_EQ(vs.size(), 48u);  // within each face group the lower block comes first
    const float factors[FACE_COUNT] = {0.6f, 0.6f, 0.8f, 0.8f, 0.25f, 0.5f};
    for (int face = 0; face < FACE_COUNT; ++face) expectQuadBrightness(vs, 2 * face, factors[face] * day);
}

TEST_F(SectionBuilderTest, OnlyOpenFacesAreBuilt) {
    // What stands beside a block's +x face decides whether the face is drawn.
    const struct {
        uint8_t neighbour;
        size_t vertices;  // of both cells together
    } cases[] = {{0, 24}, {BLOCK_FENCE, 24 + 24}, {BLOCK_ENTITY, 24}, {BLOCK_DOOR, 24}, {5, 40}};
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
    EXPECT_EQ(section(8, 8, 1).size(), 54u * 4u);  // the outside of the 3 x 3 x 3 lump
}

TEST_F(SectionBuilderTest, WorldEdgesCountAsOpenAndAreReadSafely) {
    // Fill the top and bottom layer of the far corner chunk: every block
    // touches an edge of the grid, so neighbours outside it are asked for.
    for (int x = 240; x < 256; ++x)
        for (int z = 240; z < 256; ++z) {
            terrain->setBlock(x, 63, z, 2);
            terrain->setBlock(x, 0, z, 2);
        }
    // The top layer: 256 tops, 256 bottoms, 4 x 16 sides. The bottom layer
    // shows no bottoms: nothing looks at the world from below.
    EXPECT_EQ(section(250, 250, 3).size(), (256u + 256u + 64u) * 4u);
    EXPECT_EQ(section(250, 250, 0).size(), (256u + 64u) * 4u);
    terrain->clear();
    terrain->setBlock(0, 0, 0, 2);
    EXPECT_EQ(section(0, 0, 0).size(), 20u);
    terrain->setBlock(0, 0, 0, 0);
    terrain->setBlock(0, 1, 0, 2);
    EXPECT_EQ(section(0, 0, 0).size(), 24u);
}

TEST_F(SectionBuilderTest, FacesComeInDirectionGroupsWithTheirOutermostPlanes) {
    // plane: for +z, +x and top the lowest face plane, for -z, -x and bottom the highest.
    const struct {
        std::vector<std::pair<BlockPos, uint8_t>> cells;
        int32_t count[FACE_COUNT];
        float plane[FACE_COUNT];
    } cases[] = {
        {{{{8, 20, 8}, 3}}, {4, 4, 4, 4, 4, 4}, {9, 8, 8, 9, 20, 21}},
        {{{{8, 20, 8}, 3}, {{10, 25, 12}, 3}}, {8, 8, 8, 8, 8, 8}, {9, 12, 10, 9, 25, 21}},
        {{{{8, 20, 8}, BLOCK_FENCE}}, {4, 4, 4, 4, 4, 4}, {8.7f, 8.3f, 8.3f, 8.7f, 20, 21}},
        // Joined fences: the arms' tops (y + 0.75) and bottoms (y + 0.5) lie inside the cell.
        {{{{8, 20, 8}, BLOCK_FENCE}, {{9, 20, 8}, BLOCK_FENCE}},
         {16, 16, 8, 8, 16, 16},
         {8.7f, 8.3f, 9.3f, 8.7f, 20.5f, 20.75f}},
        // A cube on the floor of the world has no bottom group at all.
        {{{{8, 0, 8}, 3}}, {4, 4, 4, 4, 0, 4}, {9, 8, 8, 9, 0, 1}},
    };
    for (const auto& c : cases) {
        terrain->clear();
        for (const auto& cell : c.cells) terrain->setBlock(cell.first.x, cell.first.y, cell.first.z, cell.second);
        const int s = c.cells[0].first.y / 16;
        SectionGroups groups;
        builder.beginChunk(*terrain, 0, 16, 0, 16, day);
        const int floats = builder.buildSection(s, buffer, groups);
        int32_t next = 0;
        for (int g = 0; g < FACE_COUNT; ++g) {
            EXPECT_EQ(groups.first(g), next) << "group " << g;
            EXPECT_EQ(groups.count(g), c.count[g]) << "group " << g;
            if (groups.count(g) > 0) {
                EXPECT_FLOAT_EQ(groups.plane[g], c.plane[g]) << "group " << g;
            }
            // Every face of the group points its way.
            const auto vs = kwtest::sectionVerticesOf(buffer.data() + groups.first(g) * SECTION_COMPS,
                                                      groups.count(g) * SECTION_COMPS);
            for (size_t q = 0; q + FACE_VERTICES <= vs.size(); q += FACE_VERTICES) {
                EXPECT_EQ(groupOf(kwtest::windingNormal(vs[q], vs[q + 1], vs[q + 2])), g);
            }
            next += groups.count(g);
        }
        EXPECT_EQ(next * SECTION_COMPS, floats);
    }
}

// Inside a group the faces come layer by layer along the group's axis: a
// face in layer l belongs to a cell at origin + l, in the half of the cell
// it faces (cubes on the cell's side, fence parts inside). The box holds
// every cell with faces, and the world's underside appears only when asked.
// The same holds with faces joined, a joined quad standing for every cell
// it covers, all in one band.
TEST_F(SectionBuilderTest, GroupsAreSortedIntoCellLayers) {
    srand(7);
    for (int x = 0; x < 16; ++x)
        for (int y = 16; y < 32; ++y)
            for (int z = 16; z < 32; ++z) {
                const int r = rand() % 10;
                if (r < 3) terrain->setBlock(240 + x, y, 240 + z - 16, r == 0 ? BLOCK_FENCE : 3);
            }
    terrain->setBlock(245, 0, 250, 3);
    // A solid slab at y 40..43 with a few holes: long runs to join.
    for (int x = 240; x < 256; ++x)
        for (int z = 240; z < 256; ++z)
            for (int y = 40; y < 44; ++y)
                if ((x * 7 + z * 3 + y) % 23 != 0) terrain->setBlock(x, y, z, y == 43 ? 1 : 3);
    struct Case {
        const char* name;
        int section;
        bool underside;
        bool join;
    };
    for (const Case& c : {Case{"mixed cubes and fences", 1, false, false}, Case{"floor", 0, false, false},
                          Case{"floor with underside", 0, true, false}, Case{"slab", 2, false, false},
                          Case{"mixed cubes and fences, joined", 1, false, true},
                          Case{"floor with underside, joined", 0, true, true}, Case{"slab, joined", 2, false, true}}) {
        SectionGroups groups;
        builder.setJoinFaces(c.join);
        builder.beginChunk(*terrain, 240, 256, 240, 256, day, c.underside);
        const int floats = builder.buildSection(c.section, buffer, groups);
        const auto vs = kwtest::sectionVerticesOf(buffer.data(), floats);
        EXPECT_EQ(groups.origin[0], 240);
        EXPECT_EQ(groups.origin[1], 16 * c.section);
        EXPECT_EQ(groups.origin[2], 240);
        int lo[3] = {999, 999, 999}, hi[3] = {-999, -999, -999};
        // Per group and layer, the cells with faces across the layer: the
        // whole layer's at 0, band b's at 1 + b (lo >= hi: none).
        int area[FACE_COUNT][SECTION_LAYERS][LAYER_BANDS + 1][4];
        for (auto& group : area)
            for (auto& layer : group)
                for (auto& a : layer) {
                    a[0] = a[2] = 16;
                    a[1] = a[3] = 0;
                }
        for (int g = 0; g < FACE_COUNT; ++g) {
            // The groups follow each other without a gap.
            EXPECT_EQ(groups.first(g), g == 0 ? 0 : groups.layerStart[g - 1][SECTION_LAYERS]) << c.name;
            if (g == FACE_COUNT - 1) {
                EXPECT_EQ(groups.layerStart[g][SECTION_LAYERS] * SECTION_COMPS, floats) << c.name;
            }
            const int axis = GROUP_AXIS[g];
            for (int l = 0; l < SECTION_LAYERS; ++l) {
                ASSERT_LE(groups.layerStart[g][l], groups.layerStart[g][l + 1]);
                for (int q = groups.layerStart[g][l]; q < groups.layerStart[g][l + 1]; q += FACE_VERTICES) {
                    const Vec3 n = kwtest::windingNormal(vs[q], vs[q + 1], vs[q + 2]);
                    ASSERT_EQ(groupOf(n), g) << c.name;
                    Vec3 centre;
                    for (int k = q; k < q + FACE_VERTICES; ++k) centre += vs[k].pos() * 0.25f;
                    const BlockPos cell(centre - n.normalized() * 0.01f);
                    // The cells the quad covers: from the one its lowest
                    // corner lies in to the one its highest does (a joined
                    // quad reaches a 1024th of a cell past them).
                    int at[3] = {cell.x, cell.y, cell.z}, last[3] = {cell.x, cell.y, cell.z};
                    for (int a = 0; a < 3; ++a) {
                        if (a == axis) continue;
                        float mn = 1e9f, mx = -1e9f;
                        for (int k = q; k < q + FACE_VERTICES; ++k) {
                            mn = std::min(mn, vs[k].pos()[a]);
                            mx = std::max(mx, vs[k].pos()[a]);
                        }
                        at[a] = int(std::floor(mn + 0.01f));
                        last[a] = int(std::ceil(mx - 0.01f)) - 1;
                        if (!c.join) {
                            EXPECT_EQ(at[a], last[a]) << c.name;
                        }
                    }
                    ASSERT_EQ(at[axis], groups.origin[axis] + l) << c.name << " group " << g;
                    const float plane = vs[q].pos()[axis] - float(at[axis]);
                    if (GROUP_FACES_UP[g]) {
                        EXPECT_GT(plane, 0.5f);
                    } else {
                        EXPECT_LE(plane, 0.5f);
                    }
                    for (int a = 0; a < 3; ++a) {
                        lo[a] = std::min(lo[a], at[a]);
                        hi[a] = std::max(hi[a], last[a] + 1);
                    }
                    // Rows along the first of the other axes, in bands of four.
                    const int first = axis == 0 ? 1 : 0;
                    const int band = (at[first] - groups.origin[first]) / 4;
                    ASSERT_EQ((last[first] - groups.origin[first]) / 4, band) << c.name << " group " << g;
                    const int offset = q - groups.layerStart[g][l];
                    const int bandEnd = band + 1 < LAYER_BANDS ? groups.bandStart[g][l][band + 1]
                                                               : groups.layerStart[g][l + 1] - groups.layerStart[g][l];
                    ASSERT_GE(offset, groups.bandStart[g][l][band]) << c.name << " group " << g << " layer " << l;
                    ASSERT_LT(offset, bandEnd) << c.name << " group " << g << " layer " << l;
                    for (int* cells : {area[g][l][0], area[g][l][1 + band]}) {
                        int k = 0;
                        for (int a = 0; a < 3; ++a) {
                            if (a == axis) continue;
                            cells[k] = std::min(cells[k], at[a] - groups.origin[a]);
                            cells[k + 1] = std::max(cells[k + 1], last[a] - groups.origin[a] + 1);
                            k += 2;
                        }
                    }
                }
                // Only layers with faces carry their areas.
                if (groups.layerStart[g][l + 1] == groups.layerStart[g][l]) continue;
                for (int b = -1; b < LAYER_BANDS; ++b) {
                    int cellsLo[2], cellsHi[2];
                    layerCells(groups, g, l, b, cellsLo, cellsHi);
                    const int* want = area[g][l][1 + b];
                    const bool none = want[0] >= want[1];
                    for (int k = 0; k < 2; ++k) {
                        EXPECT_EQ(cellsLo[k], none ? 0 : want[2 * k])
                            << c.name << " group " << g << " layer " << l << " band " << b;
                        EXPECT_EQ(cellsHi[k], none ? 0 : want[2 * k + 1])
                            << c.name << " group " << g << " layer " << l << " band " << b;
                    }
                }
            }
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(groups.lo[a], lo[a]) << c.name << " axis " << a;
            EXPECT_EQ(groups.hi[a], hi[a]) << c.name << " axis " << a;
        }
        if (c.section == 0) {
            EXPECT_EQ(groups.count(FACE_BOTTOM), c.underside ? 4 : 0) << c.name;
        }
    }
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
        // The grass block's own faces, in face order.
        const auto own = quadsOfCell(vs, BlockPos(8, 20, 8));
        ASSERT_EQ(own.size(), c.topShown ? 6u : 5u) << "cover " << int(c.cover);
        for (int face = 0; face < 4; ++face) EXPECT_EQ(cellOf(vs, own[face]), c.sides) << int(c.cover);
        EXPECT_EQ(cellOf(vs, own[4]), (TexCell{0, 1})) << "bottom";
        if (c.topShown) {
            EXPECT_EQ(cellOf(vs, own[5]), (TexCell{0, 0})) << "top";
        }
        // The override keeps the corners' order: corner 0 is the cell's top left.
        EXPECT_NEAR(vs[own[0]].s, 0.0f, 0.001f);
        EXPECT_NEAR(vs[own[0]].t, 0.0f, 0.001f);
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
        for (int face = 0; face < 6; ++face) EXPECT_EQ(cellOf(vs, size_t(face) * 4), c.cell) << int(c.value);
    }
}

TEST_F(SectionBuilderTest, TextureCoordinatesStayJustInsideTheirCell) {
    // The cell texture repeats: a coordinate a hair past a face's corner
    // would show the texel at the cell's opposite edge. Every corner keeps
    // within 0..1, by far less than a texel (a 16th of a cell), and the
    // layer coordinate lies in the middle of its layer.
    terrain->setBlock(8, 20, 8, 1);
    terrain->setBlock(9, 20, 8, 64);
    terrain->setBlock(8, 21, 9, BLOCK_FENCE);
    terrain->setBlock(8, 21, 10, BLOCK_FENCE);
    const auto vs = section(8, 8, 1);
    ASSERT_GT(vs.size(), 40u);
    for (size_t q = 0; q < vs.size(); q += FACE_VERTICES) {
        for (size_t i = q; i < q + FACE_VERTICES; ++i) {
            const float u = vs[i].s, v = vs[i].t;
            const float layer = vs[i].layer * 256.0f;
            EXPECT_NEAR(layer - std::floor(layer), 0.5f, 1e-3f) << "vertex " << i;
            EXPECT_GT(u, 0.0f) << "vertex " << i;
            EXPECT_LT(u, 1.0f) << "vertex " << i;
            EXPECT_GT(v, 0.0f) << "vertex " << i;
            EXPECT_LT(v, 1.0f) << "vertex " << i;
            EXPECT_LT(std::min(u, 1.0f - u), 0.001f) << "vertex " << i;
            EXPECT_LT(std::min(v, 1.0f - v), 0.001f) << "vertex " << i;
        }
    }
}

// --- fences ---

struct FenceFaceExpectation {
    Vec3 normal;
    Vec3 firstCorner;  // relative to the cell
    float shade;
};

TEST_F(SectionBuilderTest, LoneFenceIsAPostWithOrderedCornersAndShades) {
    terrain->setBlock(8, 20, 8, BLOCK_FENCE);
    const auto vs = section(8, 8, 1);
    ASSERT_EQ(vs.size(), 24u);
    // In face group order: +z, -z, -x, +x sides from their lower left seen
    // from outside, the bottom from (min x, min z), the top from (min x, max z).
    const FenceFaceExpectation faces[6] = {
        {{0, 0, 1}, {0.3f, 0, 0.7f}, 0.4f}, {{0, 0, -1}, {0.7f, 0, 0.3f}, 0.4f}, {{-1, 0, 0}, {0.3f, 0, 0.3f}, 0.2f},
        {{1, 0, 0}, {0.7f, 0, 0.7f}, 0.2f}, {{0, -1, 0}, {0.3f, 0, 0.3f}, 0.5f}, {{0, 1, 0}, {0.3f, 1, 0.7f}, 0.0f},
    };
    for (int f = 0; f < 6; ++f) {
        const Vertex* q = &vs[f * 4];
        EXPECT_GT(kwtest::windingNormal(q[0], q[1], q[2]).dot(faces[f].normal), 0) << "face " << f;
        EXPECT_GT(kwtest::windingNormal(q[2], q[3], q[0]).dot(faces[f].normal), 0) << "face " << f;
        const Vec3 first = q[0].pos() - Vec3(8, 20, 8);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(first[axis], faces[f].firstCorner[axis], 1e-5f) << f;
        // Corners 0, 1, 2, 3 take texture (0,0), (1,0), (1,1), (0,1) of the cell.
        const float tu[4] = {0, 1, 1, 0}, tv[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q[i].s, tu[i], 0.001f) << f << "/" << i;
            EXPECT_NEAR(q[i].t, tv[i], 0.001f) << f << "/" << i;
        }
        EXPECT_EQ(cellOf(vs, size_t(f) * 4), (TexCell{1, 1})) << f;
        expectQuadBrightness(vs, f, day * (1.0f - faces[f].shade));
    }
}

TEST_F(SectionBuilderTest, FenceArmsReachConnectedFences) {
    const struct {
        BlockPos at;
        std::vector<BlockPos> others;
        size_t vertices;
    } cases[] = {
        {{8, 20, 8}, {}, 24},
        {{8, 20, 8}, {{7, 20, 8}, {9, 20, 8}, {8, 20, 7}, {8, 20, 9}}, 88},
        {{8, 20, 8}, {{8, 21, 8}, {9, 21, 8}, {9, 20, 9}}, 24},  // above and diagonal do not join
        {{8, 20, 8}, {{8, 20, 9}, {9, 20, 8}}, 56},
        {{0, 20, 8}, {{1, 20, 8}}, 40},                  // no -x arm into the void
        {{5, 20, 0}, {{5, 19, 255}, {4, 20, 255}}, 24},  // nor a -z arm wrapping round
        {{255, 20, 255}, {{254, 20, 255}}, 40},
    };
    for (const auto& c : cases) {
        terrain->clear();
        terrain->setBlock(c.at.x, c.at.y, c.at.z, BLOCK_FENCE);
        for (const BlockPos& o : c.others) terrain->setBlock(o.x, o.y, o.z, BLOCK_FENCE);
        const auto vs = section(c.at.x, c.at.z, 1);
        const auto own = quadsOfCell(vs, c.at);
        EXPECT_EQ(own.size() * 4, c.vertices) << "fence at " << c.at.x << "," << c.at.y << "," << c.at.z;
        // Its quads come in face group order.
        int lastGroup = 0;
        for (size_t q : own) {
            const int group = groupOf(kwtest::windingNormal(vs[q], vs[q + 1], vs[q + 2]));
            EXPECT_GE(group, lastGroup) << "quad " << q;
            lastGroup = group;
        }
        for (size_t q : own) {
            for (size_t i = q; i < q + FACE_VERTICES; ++i) {
                EXPECT_GE(vs[i].x - c.at.x, 0.0f);
                EXPECT_GE(vs[i].z - c.at.z, 0.0f);
            }
        }
    }
}

TEST_F(SectionBuilderTest, FullyConnectedFenceArmsShowTheirLongSidesTopAndBottom) {
    const BlockPos at(8, 20, 8);
    terrain->setBlock(8, 20, 8, BLOCK_FENCE);
    terrain->setBlock(7, 20, 8, BLOCK_FENCE);
    terrain->setBlock(9, 20, 8, BLOCK_FENCE);
    terrain->setBlock(8, 20, 7, BLOCK_FENCE);
    terrain->setBlock(8, 20, 9, BLOCK_FENCE);
    const auto vs = section(8, 8, 1);
    const auto own = quadsOfCell(vs, at);
    ASSERT_EQ(own.size(), 22u);
    // The arms -x, +x, -z, +z, each two long sides, a top and a bottom, no end caps.
    const struct {
        float minX, maxX, minZ, maxZ;
    } arms[4] = {{0, 0.3f, 0.3f, 0.7f}, {0.7f, 1, 0.3f, 0.7f}, {0.3f, 0.7f, 0, 0.3f}, {0.3f, 0.7f, 0.7f, 1}};
    const std::multiset<int> armGroups[2] = {{FACE_POS_Z, FACE_NEG_Z, FACE_TOP, FACE_BOTTOM},
                                             {FACE_NEG_X, FACE_POS_X, FACE_TOP, FACE_BOTTOM}};
    int armQuads = 0;
    for (int a = 0; a < 4; ++a) {
        std::multiset<int> groups;
        for (size_t q : own) {
            bool inside = true;
            for (size_t i = q; i < q + FACE_VERTICES; ++i) {
                const Vec3 p = vs[i].pos() - Vec3(8, 20, 8);
                inside = inside && p.x >= arms[a].minX - 1e-5f && p.x <= arms[a].maxX + 1e-5f &&
                         p.z >= arms[a].minZ - 1e-5f && p.z <= arms[a].maxZ + 1e-5f && p.y >= 0.5f - 1e-5f &&
                         p.y <= 0.75f + 1e-5f;
            }
            if (inside) groups.insert(groupOf(kwtest::windingNormal(vs[q], vs[q + 1], vs[q + 2])));
        }
        EXPECT_EQ(groups, armGroups[a / 2]) << "arm " << a;
        armQuads += int(groups.size());
    }
    EXPECT_EQ(armQuads, 16);
}

TEST_F(SectionBuilderTest, FenceUnderRoofIsHalfLitAndNeverGlows) {
    terrain->setBlock(8, 20, 8, BLOCK_FENCE);
    terrain->setBlock(8, 40, 8, 3);
    terrain->addEntity(Entity(8, 20, 9, ENTITY_LIGHT, 5));
    const auto vs = section(8, 8, 1);
    ASSERT_EQ(vs.size(), 24u);
    expectQuadBrightness(vs, 5, 0.5f * day);  // the top
    expectQuadBrightness(vs, 0, 0.5f * day * 0.6f);
}

// --- light sprites ---

TEST(LightGlowTest, FallsFromFullToHalfAtTheReach) {
    const struct { float d, glow; } cases[] = {{0.0f, 1.0f}, {1.0f, 0.875f}, {std::sqrt(2.0f), 0.75f}, {2.0f, 0.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(lightGlow(c.d), c.glow) << c.d;
}

TEST_F(SectionBuilderTest, StandingLightBrightensNearbyCorners) {
    day = 0.2f;
    terrain->setBlock(8, 20, 8, 3);
    terrain->addEntity(Entity(8, 21, 8, ENTITY_LIGHT, 5));
    const auto vs = section(8, 8, 1);
    ASSERT_EQ(vs.size(), 24u);
    for (const Vertex& v : vs) {
        // Corners at the light's height are sqrt(0.5) away (glow 0.9375),
        // those below sqrt(1.5) (glow 0.8125).
        EXPECT_FLOAT_EQ(v.r, v.y == 21.0f ? 0.9375f : 0.8125f) << v.x << "," << v.y << "," << v.z;
    }
    // In full daylight the top face stays at 1.
    day = 1.0f;
    const auto noon = section(8, 8, 1);
    for (int i = 20; i < 24; ++i) EXPECT_EQ(noon[i].r, 1.0f);
}

TEST_F(SectionBuilderTest, WallLightShinesOnlyToItsSide) {
    day = 0.2f;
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
    for (float level : {0.5f, 1.0f, 0.15f}) {
        day = level;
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
                        ASSERT_EQ(shone[i].r, expected) << "vertex " << i << " at " << shone[i].x << "," << shone[i].y
                                                        << "," << shone[i].z << " daylight " << day;
                    }
                }
    }
    EXPECT_GT(glowing, 5000);
}

// --- joined faces ---

// The cells a quad of group g covers, lo inclusive, hi exclusive, on each
// of the three axes; on the group's own axis the cell the face belongs to
// (behind a face turned up the axis, in front of one turned down).
struct QuadCells {
    int lo[3], hi[3];
};
QuadCells quadCells(const std::vector<Vertex>& vs, size_t q, int g) {
    QuadCells c;
    for (int a = 0; a < 3; ++a) {
        float mn = 1e9f, mx = -1e9f;
        for (size_t k = q; k < q + FACE_VERTICES; ++k) {
            mn = std::min(mn, vs[k].pos()[a]);
            mx = std::max(mx, vs[k].pos()[a]);
        }
        if (a == GROUP_AXIS[g]) {
            c.lo[a] = GROUP_FACES_UP[g] ? int(std::ceil(mn)) - 1 : int(std::floor(mn));
            c.hi[a] = c.lo[a] + 1;
        } else {
            c.lo[a] = int(std::floor(mn + 0.01f));
            c.hi[a] = int(std::ceil(mx - 0.01f));
        }
    }
    return c;
}

// Joined, a section covers each cell face exactly once, with the cell and
// light the face had on its own quad; fence parts and faces with a glow
// across them stay as they were; a joined quad's texture counts its cells.
TEST_F(SectionBuilderTest, JoinedFacesShowWhatSingleFacesShow) {
    srand(99);
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z) {
            const int height = 18 + rand() % 6;
            for (int y = 16; y <= height; ++y) terrain->setBlock(x, y, z, y == height ? 1 : (rand() % 8 ? 3 : 4));
            if (rand() % 12 == 0) terrain->setBlock(x, height + 1, z, BLOCK_FENCE);
        }
    terrain->setBlock(5, 30, 5, 3);  // a roof over one column
    terrain->addEntity(Entity(10, 24, 10, ENTITY_LIGHT, 5));
    day = 0.4f;  // below full light, so the light glows
    for (int s = 0; s < 2; ++s) {
        std::vector<Vertex> single, joined;
        SectionGroups singleGroups, joinedGroups;
        builder.setJoinFaces(false);
        builder.beginChunk(*terrain, 0, 16, 0, 16, day);
        int floats = builder.buildSection(s, buffer, singleGroups);
        single = kwtest::sectionVerticesOf(buffer.data(), floats);
        builder.setJoinFaces(true);
        builder.beginChunk(*terrain, 0, 16, 0, 16, day);
        floats = builder.buildSection(s, buffer, joinedGroups);
        joined = kwtest::sectionVerticesOf(buffer.data(), floats);
        if (s == 1) {
            EXPECT_LT(joined.size() * 10, single.size() * 8) << "fewer quads";
        }
        for (int g = 0; g < FACE_COUNT; ++g) {
            const int axis = GROUP_AXIS[g];
            // What each whole cell face shows on its own: its cell and one light.
            struct Look {
                float layer, light;
                int covered;
            };
            std::map<std::array<int, 3>, Look> faces;
            std::multiset<std::vector<float>> singleParts, joinedParts;  // fence parts and glowing faces, whole
            auto partOf = [](const std::vector<Vertex>& vs, size_t q) {
                std::vector<float> f;
                for (size_t k = q; k < q + FACE_VERTICES; ++k)
                    f.insert(f.end(), {vs[k].x, vs[k].y, vs[k].z, vs[k].s, vs[k].t, vs[k].layer, vs[k].r});
                return f;
            };
            auto uniform = [](const std::vector<Vertex>& vs, size_t q) {
                for (size_t k = q + 1; k < q + FACE_VERTICES; ++k)
                    if (vs[k].r != vs[q].r) return false;
                return true;
            };
            for (int q = singleGroups.first(g); q < singleGroups.first(g) + singleGroups.count(g); q += FACE_VERTICES) {
                const QuadCells c = quadCells(single, size_t(q), g);
                const bool whole =
                    c.hi[0] - c.lo[0] == 1 && c.hi[1] - c.lo[1] == 1 && c.hi[2] - c.lo[2] == 1 &&
                    std::fabs(single[size_t(q)].pos()[axis] - std::round(single[size_t(q)].pos()[axis])) < 1e-6f;
                const bool fence =
                    std::fabs(single[size_t(q) + 2].pos()[(axis + 1) % 3] - single[size_t(q)].pos()[(axis + 1) % 3]) <
                        0.99f ||
                    std::fabs(single[size_t(q) + 2].pos()[(axis + 2) % 3] - single[size_t(q)].pos()[(axis + 2) % 3]) <
                        0.99f;
                if (whole && !fence && uniform(single, size_t(q))) {
                    faces[{c.lo[0], c.lo[1], c.lo[2]}] = {single[size_t(q)].layer, single[size_t(q)].r, 0};
                } else {
                    singleParts.insert(partOf(single, size_t(q)));
                }
            }
            for (int q = joinedGroups.first(g); q < joinedGroups.first(g) + joinedGroups.count(g); q += FACE_VERTICES) {
                const QuadCells c = quadCells(joined, size_t(q), g);
                const auto key = std::array<int, 3>{c.lo[0], c.lo[1], c.lo[2]};
                const bool one = c.hi[0] - c.lo[0] == 1 && c.hi[1] - c.lo[1] == 1 && c.hi[2] - c.lo[2] == 1;
                if (!uniform(joined, size_t(q)) || (one && !faces.count(key))) {
                    joinedParts.insert(partOf(joined, size_t(q)));
                    continue;
                }
                for (int x = c.lo[0]; x < c.hi[0]; ++x)
                    for (int y = c.lo[1]; y < c.hi[1]; ++y)
                        for (int z = c.lo[2]; z < c.hi[2]; ++z) {
                            const auto it = faces.find({x, y, z});
                            ASSERT_NE(it, faces.end()) << "a joined quad over a cell with no face, group " << g;
                            EXPECT_EQ(it->second.layer, joined[size_t(q)].layer) << "group " << g;
                            EXPECT_EQ(it->second.light, joined[size_t(q)].r) << "group " << g;
                            ++it->second.covered;
                        }
                // Corner 1 to 2 carries s, corner 0 to 1 t: each from just
                // above 0 to just below the cells along that edge.
                const Vertex* v = &joined[size_t(q)];
                const float alongS = (v[2].pos() - v[1].pos()).length(), alongT = (v[1].pos() - v[0].pos()).length();
                EXPECT_NEAR(v[1].s, 0.0f, 0.001f);
                EXPECT_NEAR(v[2].s, std::round(alongS), 0.001f);
                EXPECT_NEAR(v[0].t, 0.0f, 0.001f);
                EXPECT_NEAR(v[1].t, std::round(alongT), 0.001f);
            }
            for (const auto& f : faces) EXPECT_EQ(f.second.covered, 1) << "group " << g;
            EXPECT_EQ(joinedParts, singleParts) << "group " << g;
        }
    }
}

// Whole layers with pinned quads: a layer joins into one quad per band of
// four rows (the tops' rows run along x; the +x sides' along y, so the
// floor's one row of sides is one quad), two looks side by side never join,
// and the roof's shade over one cell splits its band into four.
TEST_F(SectionBuilderTest, JoinedLayersTable) {
    builder.setJoinFaces(true);
    const struct {
        const char* name;
        bool checkered, roof;
        int tops, sides;  // quads of the top group, and of the +x group
    } cases[] = {
        {"one stone floor", false, false, 4, 1},
        {"stone and dirt checkered", true, false, 256, 16},
        {"a roof over one cell", false, true, 7, 1},
    };
    for (const auto& c : cases) {
        terrain->clear();
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z) terrain->setBlock(x, 20, z, c.checkered && (x + z) % 2 ? 4 : 3);
        if (c.roof) terrain->setBlock(8, 40, 8, 3);
        SectionGroups groups;
        builder.beginChunk(*terrain, 0, 16, 0, 16, day);
        builder.buildSection(1, buffer, groups);
        EXPECT_EQ(groups.count(FACE_TOP), c.tops * FACE_VERTICES) << c.name;
        EXPECT_EQ(groups.count(FACE_POS_X), c.sides * FACE_VERTICES) << c.name;
    }
}

// A joined quad over three cells along x and two along z: its corners
// reach a 1024th of a cell past them, its texture runs over three cells in
// s and two in t, each a hair inside its ends.
TEST_F(SectionBuilderTest, JoinedQuadCornersReachAHairBeyondTheirCells) {
    builder.setJoinFaces(true);
    for (int x = 8; x < 11; ++x)
        for (int z = 4; z < 6; ++z) terrain->setBlock(x, 20, z, 3);
    SectionGroups groups;
    builder.beginChunk(*terrain, 0, 16, 0, 16, day);
    const int floats = builder.buildSection(1, buffer, groups);
    const auto vs = kwtest::sectionVerticesOf(buffer.data(), floats);
    ASSERT_EQ(groups.count(FACE_TOP), FACE_VERTICES);
    const Vertex* top = &vs[size_t(groups.first(FACE_TOP))];
    const float r = 1.0f / 1024.0f, in = 1.0f / 4096.0f;
    // The top's corners run (+x, +z), (+x, -z), (-x, -z), (-x, +z).
    const struct {
        float x, z, s, t;
    } corners[4] = {{11 + r, 6 + r, in, in},
                    {11 + r, 4 - r, in, 2 - in},
                    {8 - r, 4 - r, 3 - in, 2 - in},
                    {8 - r, 6 + r, 3 - in, in}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(top[k].x, corners[k].x) << k;
        EXPECT_FLOAT_EQ(top[k].y, 21.0f) << k;
        EXPECT_FLOAT_EQ(top[k].z, corners[k].z) << k;
        EXPECT_FLOAT_EQ(top[k].s, corners[k].s) << k;
        EXPECT_FLOAT_EQ(top[k].t, corners[k].t) << k;
        EXPECT_EQ(kwtest::layerCell(top[k].layer), (TexCell{0, 2})) << k;
    }
    // The layer's rows and places are the cells, not the hair beyond them.
    int lo[2], hi[2];
    layerCells(groups, FACE_TOP, 4, -1, lo, hi);
    EXPECT_EQ(lo[0], 8);
    EXPECT_EQ(hi[0], 11);
    EXPECT_EQ(lo[1], 4);
    EXPECT_EQ(hi[1], 6);
}

}  // namespace
