// What each typed character does in a time-lapse: + (and = on its key)
// faster, - slower, Space pauses, c circles; every other one nothing.
#include <gtest/gtest.h>

#include "States/TimelapseScene.h"

using kw::TimelapseKey;

TEST(TimelapseKeys, TypedCharactersAndWhatTheyDo) {
    const struct {
        char typed;
        TimelapseKey key;
    } cases[] = {
        {'+', TimelapseKey::Faster}, {'=', TimelapseKey::Faster}, {'-', TimelapseKey::Slower},
        {' ', TimelapseKey::Pause},  {'c', TimelapseKey::Circle}, {'C', TimelapseKey::Circle},
        {'w', TimelapseKey::None},   {'o', TimelapseKey::None},   {'_', TimelapseKey::None},
    };
    for (const auto& c : cases) EXPECT_EQ(kw::timelapseKey(c.typed), c.key) << c.typed;
}
