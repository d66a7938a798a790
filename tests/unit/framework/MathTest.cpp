#include <gtest/gtest.h>

#include "Framework/Vec.h"

TEST(Placeholder, Builds) { EXPECT_EQ(kw::BlockPos(kw::Vec3(-0.5f, 3.99f, 255.7f)), kw::BlockPos(0, 3, 255)); }
