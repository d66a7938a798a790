// Screenshot names: the second's stamp, and a number when that second
// already has shots.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Core/ScreenshotName.h"

namespace {

// Takes calendar values; std::tm counts years from 1900 and months from 0, so March 2026 is stored
// as 126 and 2.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(ScreenshotName, StampOfTheSecond) {
    // Single digits are padded to two, so 9:05:02 becomes 090502, and number 1 adds no suffix.
    EXPECT_EQ(kw::screenshotName(at(2026, 3, 7, 9, 5, 2), 1), "screenshots/kwaderholm-20260307-090502.png");
    EXPECT_EQ(kw::screenshotName(at(2026, 12, 31, 23, 59, 59), 1), "screenshots/kwaderholm-20261231-235959.png");
}

TEST(ScreenshotName, ShotsOfTheSameSecondAreNumbered) {
    const std::tm t = at(2026, 12, 15, 18, 35, 41);
    std::set<std::string> taken;
    // Captures the set by reference, so each name inserted or erased below counts in the next
    // search.
    auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
    const char* expected[] = {
        "screenshots/kwaderholm-20261215-183541.png",
        "screenshots/kwaderholm-20261215-183541-2.png",
        "screenshots/kwaderholm-20261215-183541-3.png",
    };
    for (const char* e : expected) {
        const std::string name = kw::freeScreenshotName(t, isTaken);
        EXPECT_EQ(name, e);
        taken.insert(name);
    }
    // A gap is filled first; the next second starts without a number again.
    taken.erase("screenshots/kwaderholm-20261215-183541-2.png");
    // The search starts from the plain name every time and keeps no counter, so the freed -2 is
    // found although -3 is still taken.
    EXPECT_EQ(kw::freeScreenshotName(t, isTaken), "screenshots/kwaderholm-20261215-183541-2.png");
    EXPECT_EQ(kw::freeScreenshotName(at(2026, 12, 15, 18, 35, 42), isTaken),
              "screenshots/kwaderholm-20261215-183542.png");
    // With every name taken the search still ends, and the empty string tells the caller that
    // there is none.
    EXPECT_EQ(kw::freeScreenshotName(t, [](const std::string&) { return true; }), "");
}

}  // namespace
