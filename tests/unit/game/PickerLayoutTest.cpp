// The picker's areas at two window sizes.
#include <gtest/gtest.h>

#include "Rendering/HudLayout.h"
#include "States/PickerLayout.h"

namespace {

struct PickCase {
    int32_t x, y, w, h;
    int32_t item;
};

TEST(PickerLayout, AreasAt800x480AndAt1024x600) {
    // 800 x 480: grid x 160..640 in cells of 60; scale 2.25: strip 54 wide, rows of 54 down to y 432;
    // corners 36 pixels.
    const PickCase cases[] = {
        {160, 0, 800, 480, 0},
        {219, 59, 800, 480, 0},
        {220, 60, 800, 480, 9},
        {639, 479, 800, 480, 63},
        {640, 479, 800, 480, 63},
        {400, 240, 800, 480, 36},
        {159, 10, 800, 480, -1},
        {746, 0, 800, 480, 70},
        {799, 107, 800, 480, 70},
        {799, 108, 800, 480, 64},
        {760, 420, 800, 480, 69},
        {760, 432, 800, 480, 70},
        {760, 433, 800, 480, -1},
        {764, 444, 800, 480, 200},
        {763, 470, 800, 480, -1},
        {36, 444, 800, 480, 201},
        {37, 444, 800, 480, -1},
        {10, 200, 800, 480, -1},
        // 1024 x 600: grid x 212..812 in cells of 75; scale 2.8125.
        {212, 0, 1024, 600, 0},
        {811, 599, 1024, 600, 63},
        {300, 80, 1024, 600, 9},
        {1000, 150, 1024, 600, 64},
        {1000, 560, 1024, 600, 200},
        {40, 560, 1024, 600, 201},
    };
    for (const PickCase& c : cases) {
        EXPECT_EQ(kw::pickerItemAt(c.x, c.y, c.w, c.h, kw::hudScale(c.h)), c.item)
            << c.x << "," << c.y << " in " << c.w << "x" << c.h;
    }
}

TEST(PickerLayout, HudScaleOfTheWindowHeight) {
    EXPECT_FLOAT_EQ(kw::hudScale(480), 2.25f);
    EXPECT_FLOAT_EQ(kw::hudScale(320), 1.5f);
}

}  // namespace
