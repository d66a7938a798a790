// Mouse travel to view angles: sensitivity and inversion, pinned values.
#include <gtest/gtest.h>

#include "States/LookInput.h"

namespace {

TEST(LookInput, SensitivityAndInversion) {
    const struct {
        int32_t dx, dy;
        uint32_t ms;
        kw::ControlSettings controls;
        float yaw, pitch;
    } cases[] = {
        // 1x: 0.00025 rad per count and millisecond; left and forward are positive.
        {-10, 0, 12, {100, false, 40}, 0.03f, 0.0f},
        {10, -4, 12, {100, false, 40}, -0.03f, 0.012f},
        {0, 5, 10, {100, false, 40}, 0.0f, -0.0125f},
        {-10, 0, 12, {200, false, 40}, 0.06f, 0.0f},
        {-10, 0, 12, {25, false, 40}, 0.0075f, 0.0f},
        {8, 8, 10, {400, false, 40}, -0.08f, -0.08f},
        {8, 8, 10, {50, false, 40}, -0.01f, -0.01f},
        // Inverted: the vertical sign flips, the horizontal stays.
        {0, 5, 10, {100, true, 40}, 0.0f, 0.0125f},
        {10, -4, 12, {100, true, 40}, -0.03f, -0.012f},
        {3, -6, 10, {150, true, 90}, -0.01125f, -0.0225f},
        {0, 0, 12, {400, true, 40}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const kw::LookTurn t = kw::lookTurn(c.dx, c.dy, c.ms, c.controls);
        EXPECT_NEAR(t.yaw, c.yaw, 1e-7f) << c.dx << "," << c.dy << " at " << c.controls.sensitivity;
        EXPECT_NEAR(t.pitch, c.pitch, 1e-7f) << c.dx << "," << c.dy << " at " << c.controls.sensitivity;
    }
}

TEST(LookInput, OneTimesTurnsByTheGamesOwnFloats) {
    // The game's turn before sensitivity existed, as float arithmetic.
    const float before = 0.00025f * 7.0f * 13.0f;
    EXPECT_EQ(kw::lookTurn(-7, 0, 13, kw::ControlSettings()).yaw, before);
    EXPECT_EQ(kw::lookTurn(0, 7, 13, kw::ControlSettings()).pitch, -before);
}

}  // namespace
