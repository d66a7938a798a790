#include <gtest/gtest.h>

#include "Framework/AppGlobals.h"
#include "Framework/Mesh.h"
#include "Framework/VertexStorage.h"

using namespace kw;

namespace {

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
    Mesh sprite(VertexComponents{1, 1, 0}, false);
    sprite.upload(floats, 10);
    EXPECT_EQ(sprite.getVertexCount(), 2);
    EXPECT_EQ(sprite.getStorage().getFloatsPerVertex(), 5);
}

}  // namespace
