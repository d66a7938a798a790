// Who hears whose pose when: near players often, far ones rarely, a still
// one only as a refresh, a newcomer at once.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Network/PoseSchedule.h"

namespace {

kw::PoseSubject subject(uint8_t id, float x, float z, uint16_t yaw = 0) {
    kw::PoseSubject s;
    s.pose.id = id;
    s.pose.x = kw::quantisePosition(x);
    s.pose.y = kw::quantisePosition(10.0f);
    s.pose.z = kw::quantisePosition(z);
    s.pose.yaw = yaw;
    s.at = kw::Vec3(x, 10.0f, z);
    return s;
}

TEST(PoseSchedule, IntervalsFallWithDistance) {
    const struct {
        float cells;
        uint32_t ms;
    } cases[] = {{0.0f, 100},  {16.0f, 100}, {16.5f, 250},  {32.0f, 250},
                 {32.5f, 500}, {64.0f, 500}, {64.5f, 1000}, {300.0f, 1000}};
    for (const auto& c : cases) EXPECT_EQ(kw::poseIntervalMs(c.cells), c.ms) << c.cells;
}

// Ten seconds of ticks 50 ms apart: every subject moves every tick; how
// often each reached the listener (id 1 at the origin).
std::map<uint8_t, int> heardIn10s(const std::vector<float>& distances) {
    kw::PoseSchedule schedule;
    std::map<uint8_t, int> heard;
    for (uint32_t now = 1000; now < 11000; now += 50) {
        std::vector<kw::PoseSubject> subjects{subject(1, 0.0f, 0.0f)};
        for (size_t i = 0; i < distances.size(); ++i)
            subjects.push_back(subject(static_cast<uint8_t>(2 + i), distances[i], 0.0f, static_cast<uint16_t>(now)));
        for (const kw::PlayerPose& p : schedule.due(1, kw::Vec3(0, 10, 0), subjects, now)) ++heard[p.id];
    }
    return heard;
}

TEST(PoseSchedule, MovingPlayersAreHeardAtTheirDistancesRate) {
    const std::map<uint8_t, int> heard = heardIn10s({5.0f, 20.0f, 50.0f, 120.0f});
    EXPECT_EQ(heard.count(1), 0u) << "never its own pose";
    EXPECT_EQ(heard.at(2), 100);  // 10 a second
    EXPECT_EQ(heard.at(3), 40);   // every 250 ms
    EXPECT_EQ(heard.at(4), 20);   // every 500 ms
    EXPECT_EQ(heard.at(5), 10);   // every second
}

TEST(PoseSchedule, AStillPlayerIsOnlyRefreshed) {
    kw::PoseSchedule schedule;
    const std::vector<kw::PoseSubject> subjects{subject(1, 0, 0), subject(2, 3, 0)};
    std::vector<uint32_t> sentAt;
    for (uint32_t now = 0; now <= 5000; now += 50)
        if (!schedule.due(1, kw::Vec3(0, 10, 0), subjects, now).empty()) sentAt.push_back(now);
    EXPECT_EQ(sentAt, (std::vector<uint32_t>{0, 2000, 4000}));
}

TEST(PoseSchedule, ANewcomerAndAReusedIdAreHeardAtOnce) {
    kw::PoseSchedule schedule;
    std::vector<kw::PoseSubject> subjects{subject(1, 0, 0), subject(2, 100, 0)};
    ASSERT_EQ(schedule.due(1, kw::Vec3(0, 10, 0), subjects, 0).size(), 1u);
    // A far player seen a moment ago waits its second; one who just came does not.
    subjects.push_back(subject(3, 90, 0));
    std::vector<kw::PlayerPose> due = schedule.due(1, kw::Vec3(0, 10, 0), subjects, 50);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].id, 3);
    // Player 2 leaves; another takes its id: the listener hears it at once,
    // and the newcomer hears everyone at once.
    schedule.forget(2);
    due = schedule.due(1, kw::Vec3(0, 10, 0), subjects, 100);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].id, 2);
    EXPECT_EQ(schedule.due(2, kw::Vec3(100, 10, 0), subjects, 100).size(), 2u);
}

TEST(PoseSchedule, APlayerComingNearIsHeardOftenAtOnce) {
    kw::PoseSchedule schedule;
    std::vector<uint32_t> sentAt;
    for (uint32_t now = 0; now <= 3000; now += 50) {
        // 200 cells away until 1.5 s, then 4 cells away.
        const float x = now < 1500 ? 200.0f : 4.0f;
        const std::vector<kw::PoseSubject> subjects{subject(1, 0, 0), subject(2, x, static_cast<float>(now) / 1000.0f)};
        if (!schedule.due(1, kw::Vec3(0, 10, 0), subjects, now).empty()) sentAt.push_back(now);
    }
    ASSERT_GE(sentAt.size(), 4u);
    EXPECT_EQ(sentAt[0], 0u);
    EXPECT_EQ(sentAt[1], 1000u);
    EXPECT_EQ(sentAt[2], 1500u) << "heard as soon as it is near";
    EXPECT_EQ(sentAt[3], 1600u);
}

}  // namespace
