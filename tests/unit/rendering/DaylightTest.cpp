/*
 * Checks the daylight level over the day, the stepping that copies it into the global
 * kw::daylight, and the fog distances. The stepping tests work on global settings and a manual
 * clock, so each resets the settings, sets the clock and then calls resetDaylight, in that order,
 * because the day counts from the clock's value at the reset.
 */
#include <gtest/gtest.h>

#include "Framework/Clock.h"
#include "Framework/Settings.h"
#include "Rendering/Daylight.h"

using namespace kw;

namespace {

TEST(DaylightTest, LevelsOverTheDay) {
    struct Case {
        uint32_t ms;
        float level;
    };
    // A day is 480000 ms, so 100000 ms is 75 degrees. The formula would give 1.3 at 0 and 0.1 at
    // 240000; the level is held between 0.15 and 1.
    const Case cases[] = {
        {0, 1.0f},
        {100000, 0.855291f},  // cos(75 degrees) * 0.6 + 0.7
        {240000, 0.15f},
        {480000, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(daylightLevelAt(c.ms), c.level, 1e-5f) << c.ms;
}

TEST(DaylightTest, EvaluatesEveryFiveSecondsAndChangesBySteps) {
    resetSettings();
    useManualClock(1000);
    resetDaylight();
    EXPECT_EQ(kw::daylight, 1.0f);
    setManualClock(1000 + 100000);
    EXPECT_TRUE(stepDaylight());
    EXPECT_NEAR(kw::daylight, 0.855f, 1e-3f);
    setManualClock(1000 + 240000);
    EXPECT_TRUE(stepDaylight());
    EXPECT_FLOAT_EQ(kw::daylight, 0.15f);
    setManualClock(1000 + 244000);  // within 5 s of the last evaluation
    // Far from the cycle's level, so only the five-second wait can explain the false below.
    kw::daylight = 0.9f;
    EXPECT_FALSE(stepDaylight());
    EXPECT_FLOAT_EQ(kw::daylight, 0.9f);
    setManualClock(1000 + 480000);
    EXPECT_TRUE(stepDaylight());
    EXPECT_FLOAT_EQ(kw::daylight, 1.0f);
}

TEST(DaylightTest, SmallChangeIsStillRecordedAsAnEvaluation) {
    resetSettings();
    useManualClock(0);
    resetDaylight();
    setManualClock(100000);
    kw::daylight = 0.86f;  // within 0.1 of the cycle's 0.855
    EXPECT_FALSE(stepDaylight());
    EXPECT_FLOAT_EQ(kw::daylight, 0.86f);
    kw::daylight = 0.2f;
    setManualClock(104000);
    EXPECT_FALSE(stepDaylight()) << "the small change counted as the last evaluation";
    setManualClock(105001);
    EXPECT_TRUE(stepDaylight());
}

TEST(DaylightTest, NightToggleFreezesTheDay) {
    resetSettings();
    toggleNight = 1;
    useManualClock(0);
    resetDaylight();
    // Steps of 6 s over two days, each longer than the wait between evaluations.
    for (uint32_t t = 6000; t < 960000; t += 6000) {
        setManualClock(t);
        EXPECT_FALSE(stepDaylight());
    }
    EXPECT_EQ(kw::daylight, 1.0f);
}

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
