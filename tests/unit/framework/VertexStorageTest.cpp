#include <gtest/gtest.h>

#include <type_traits>

#include "Framework/AppGlobals.h"
#include "Framework/Mesh.h"
#include "Framework/QuadIndices.h"
#include "Framework/VertexStorage.h"

using namespace kw;

namespace {

// A copy would give two owners of one buffer name (deleted twice) or of one
// mesh's floats; moves are not offered either.
static_assert(!std::is_copy_constructible<VertexArray>::value, "a vertex array has one owner");
static_assert(!std::is_copy_assignable<VertexArray>::value, "a vertex array has one owner");
static_assert(!std::is_move_constructible<VertexArray>::value, "a vertex array stays where it was made");
static_assert(!std::is_copy_constructible<VertexBuffer>::value, "a vertex buffer has one owner");
static_assert(!std::is_copy_assignable<VertexBuffer>::value, "a vertex buffer has one owner");
static_assert(!std::is_move_constructible<VertexBuffer>::value, "a vertex buffer stays where it was made");
static_assert(!std::is_copy_constructible<QuadIndices>::value, "quad indices have one owner");

// Quad q is the triangles (4q, 4q+1, 4q+2) and (4q+2, 4q+3, 4q): split along
// its first and third corner, both turning the way its corners run.
TEST(QuadIndicesTest, EachQuadIsTwoTrianglesOverItsOwnFourCorners) {
    uint32_t out[12];
    fillQuadIndices(0, 2, out);
    const uint32_t firstTwo[12] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], firstTwo[i]) << i;
    fillQuadIndices(1000, 1, out);
    const uint32_t far[6] = {4000, 4001, 4002, 4002, 4003, 4000};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], far[i]) << i;
}

TEST(QuadIndicesTest, GrowingKeepsEveryQuadCoveredSoFar) {
    useVertexArrays = true;
    QuadIndices indices;
    EXPECT_EQ(indices.getQuads(), 0);
    indices.cover(3);
    EXPECT_GE(indices.getQuads(), 3);
    const int32_t before = indices.getQuads();
    indices.cover(before);  // already covered: unchanged
    EXPECT_EQ(indices.getQuads(), before);
    // Past the first size and past a doubling: a section of 25,000 faces.
    indices.cover(25000);
    ASSERT_GE(indices.getQuads(), 25000);
    const auto* all = static_cast<const uint32_t*>(indices.at(0));
    for (int32_t q : {0, 1, before - 1, before, 24999, indices.getQuads() - 1}) {
        const uint32_t* six = static_cast<const uint32_t*>(indices.at(int64_t(q) * 6));
        EXPECT_EQ(six, all + int64_t(q) * 6);
        const uint32_t base = uint32_t(q) * 4;
        const uint32_t want[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(six[i], want[i]) << "quad " << q << " index " << i;
    }
}

TEST(ClientStateFlagsTest, SpriteAfterWorldSwitchesColoursOffOnce) {
    ClientStateFlags flags;
    int change[3];
    flags.transition(VertexComponents{1, 1, 1}, change);
    EXPECT_EQ(change[0], 1);
    EXPECT_EQ(change[1], 1);
    EXPECT_EQ(change[2], 1);
    flags.transition(VertexComponents{1, 1, 0}, change);
    EXPECT_EQ(change[0], 0);
    EXPECT_EQ(change[1], 0);
    EXPECT_EQ(change[2], -1);
    flags.transition(VertexComponents{1, 1, 0}, change);
    EXPECT_EQ(change[2], 0);
}

TEST(VertexArrayTest, CountsWholeVerticesOnly) {
    useVertexArrays = true;
    Mesh mesh(true);
    EXPECT_EQ(mesh.getVertexCount(), 0);
    mesh.draw();  // before the first upload: nothing
    float floats[20] = {};
    mesh.upload(floats, 20);  // two vertices and two stray floats
    EXPECT_EQ(mesh.getVertexCount(), 2);
    mesh.upload(floats, 0);
    EXPECT_EQ(mesh.getVertexCount(), 0);
    mesh.draw();  // emptied again: nothing
    Mesh sprite(VertexComponents{1, 1, 0}, false);
    sprite.upload(floats, 10);
    EXPECT_EQ(sprite.getVertexCount(), 2);
    EXPECT_EQ(sprite.getStorage().getFloatsPerVertex(), 5);
}

TEST(VertexArrayTest, KeepsTheLastUploadOnly) {
    VertexArray array(VertexComponents{1, 1, 0});
    EXPECT_EQ(array.getData(), nullptr);
    const float first[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    array.upload(first, 10);
    ASSERT_EQ(array.getFloatCount(), 10);
    EXPECT_EQ(array.getData()[9], 10.0f);
    const float second[5] = {-1, -2, -3, -4, -5};
    array.upload(second, 5);
    ASSERT_EQ(array.getFloatCount(), 5);
    EXPECT_EQ(array.getVertexCount(), 1);
    EXPECT_EQ(array.getData()[0], -1.0f);
    EXPECT_EQ(array.getData()[4], -5.0f);
    array.upload(second, -3);  // a negative count uploads nothing
    EXPECT_EQ(array.getFloatCount(), 0);
    EXPECT_EQ(array.getData(), nullptr);
}

}  // namespace
