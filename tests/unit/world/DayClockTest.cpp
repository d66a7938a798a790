/*
 * Checks a daylight cycle of 480 seconds driven by millisecond times that the caller passes in. A
 * pure function gives the level for a time, and the clock's step() takes that level over only
 * after a pause of five seconds and only if it differs enough. The tests use setLevel() to put the
 * clock off its cycle and see whether step() pulls it back.
 */
#include <gtest/gtest.h>

#include "World/DayClock.h"

using kw::DayClock;

namespace {

TEST(DayClockTest, LevelsOverTheDay) {
    struct Case {
        uint32_t ms;
        float level;
    };
    // The curve is held between 0.15 and 1: at 0 ms it would give 1.3, and at 240000 ms, half a
    // turn, 0.1.
    const Case cases[] = {
        {0, 1.0f},
        {100000, 0.855291f},  // cos(75 degrees) * 0.6 + 0.7
        {240000, 0.15f},
        {480000, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(kw::daylightLevelAt(c.ms), c.level, 1e-5f) << c.ms;
}

TEST(DayClockTest, EvaluatesEveryFiveSecondsAndChangesBySteps) {
    DayClock day(1000, true);
    EXPECT_EQ(day.level(), 1.0f);
    EXPECT_TRUE(day.step(1000 + 100000));
    EXPECT_NEAR(day.level(), 0.855f, 1e-3f);
    EXPECT_TRUE(day.step(1000 + 240000));
    EXPECT_FLOAT_EQ(day.level(), 0.15f);
    day.setLevel(0.9f);
    EXPECT_FALSE(day.step(1000 + 244000)) << "within 5 s of the last evaluation";
    EXPECT_FLOAT_EQ(day.level(), 0.9f);
    EXPECT_TRUE(day.step(1000 + 480000));
    EXPECT_FLOAT_EQ(day.level(), 1.0f);
}

TEST(DayClockTest, SmallChangeIsStillRecordedAsAnEvaluation) {
    DayClock day(0, true);
    day.setLevel(0.86f);  // within 0.1 of the cycle's 0.855
    EXPECT_FALSE(day.step(100000));
    EXPECT_FLOAT_EQ(day.level(), 0.86f);
    day.setLevel(0.2f);
    EXPECT_FALSE(day.step(104000)) << "the small change counted as the last evaluation";
    EXPECT_TRUE(day.step(105001));
}

TEST(DayClockTest, ADayThatDoesNotCycleStaysFull) {
    DayClock day(0, false);
    for (uint32_t t = 6000; t < 960000; t += 6000) EXPECT_FALSE(day.step(t)) << t;
    EXPECT_EQ(day.level(), 1.0f);
}

TEST(DayClockTest, TheCycleCountsFromItsStartAcrossTheClocksWrap) {
    // Started 1 s before the millisecond clock wraps; 240 s later it is night.
    DayClock day(0xFFFFFFFFu - 999u, true);
    // Unsigned subtraction carries over the wrap: 239000 - (2^32 - 1000) is 240000 modulo 2^32.
    EXPECT_TRUE(day.step(239000u));
    EXPECT_FLOAT_EQ(day.level(), 0.15f);
}

}  // namespace
