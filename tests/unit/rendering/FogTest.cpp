/*
 * Pins the fog's start and end for view distances 0 to 4, and 9, which gets the same 90 to 100 as
 * 4.
 */
#include <gtest/gtest.h>

#include "Rendering/Daylight.h"

using namespace kw;

namespace {

TEST(FogTest, RangeByViewDistance) {
    struct Case {
        int32_t vd;
        float start, end;
    };
    const Case cases[] = {{0, 15, 20}, {1, 20, 40}, {2, 30, 50}, {3, 40, 60}, {4, 90, 100}, {9, 90, 100}};
    for (const Case& c : cases) {
        float s, e;
        fogRange(c.vd, s, e);
        EXPECT_EQ(s, c.start);
        EXPECT_EQ(e, c.end);
    }
}

}  // namespace
