// How far behind another player's shown figure is, by distance: a near
// player's poses come ten times a second and its figure follows closely;
// a far one's come once a second and may lag; one who comes back near is
// followed closely again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "network/NetTestSupport.h"
#include "support/TestSupport.h"

using kwtest::Loopback;
using kwtest::playing;

namespace {

constexpr float HOVER_Y = 12.5f;

// Where the mover is at t ms: circling the watcher at 6 cells at 4 cells a
// second until 3 s, flying out at 20 cells a second to circle 100 cells
// away from 8 s, and back from 11 s to circle the watcher again from 16 s.
kw::Vec3 moverAt(uint32_t t, const kw::Vec3& watcher) {
    const auto circle = [](const kw::Vec3& centre, uint32_t at) {
        const float a = static_cast<float>(at) / 1000.0f * 4.0f / 6.0f;
        return centre + kw::Vec3(6.0f * std::cos(a), 0.0f, 6.0f * std::sin(a));
    };
    const auto fly = [](const kw::Vec3& from, const kw::Vec3& to, uint32_t at, uint32_t ms) {
        return from + (to - from) * (static_cast<float>(at) / static_cast<float>(ms));
    };
    const kw::Vec3 far = watcher + kw::Vec3(100.0f, 0.0f, 0.0f);
    if (t < 3000) return circle(watcher, t);
    if (t < 8000) return fly(circle(watcher, 3000), circle(far, 8000), t - 3000, 5000);
    if (t < 11000) return circle(far, t);
    if (t < 16000) return fly(circle(far, 11000), circle(watcher, 16000), t - 11000, 5000);
    return circle(watcher, t);
}

TEST(PoseLag, TheShownFigureLagsOnlyAsFarAsItsDistanceAllows) {
    kwtest::ScratchDir dir;
    Loopback net;
    ASSERT_TRUE(net.listening);
    kw::NetClient& watcher = net.join("Ada");
    kw::NetClient& mover = net.join("Bob");
    ASSERT_TRUE(net.pumpUntil([&] { return playing(watcher) && playing(mover); }, 10000)) << watcher.endReason();
    const kw::Vec3 here(128.5f, HOVER_Y, 128.5f);
    // Both climb from where the server put them to the hovering height.
    for (int i = 0; i < 20; ++i) {
        watcher.sendPose(here, 0, 0);
        mover.sendPose(moverAt(0, here), 0, 0);
        net.pumpFor(50);
    }

    float nearWorst = 0, farWorst = 0, backWorst = 0;
    float farSum = 0, nearSum = 0;
    int farCount = 0, nearCount = 0;
    uint32_t cameNearAt = 0;
    const uint32_t start = kwtest::nowMs();
    uint32_t lastPose = 0;
    for (;;) {
        const uint32_t t = kwtest::nowMs() - start;
        if (t > 18000) break;
        if (t - lastPose >= 50) {
            lastPose = t;
            watcher.sendPose(here, 0, 0);
            mover.sendPose(moverAt(t, here), 0, 0);
        }
        net.pumpOnce();
        const auto it = std::find_if(watcher.others().begin(), watcher.others().end(),
                                     [](const auto& e) { return e.second.name == "Bob"; });
        ASSERT_NE(it, watcher.others().end());
        const float lag = (it->second.shown - moverAt(kwtest::nowMs() - start, here)).length();
        const float distance = (moverAt(t, here) - here).length();
        if (t >= 1000 && t < 3000) {
            nearWorst = std::max(nearWorst, lag);
            nearSum += lag;
            ++nearCount;
        } else if (t >= 9500 && t < 11000) {
            farWorst = std::max(farWorst, lag);
            farSum += lag;
            ++farCount;
        } else if (t >= 11000 && distance < 16.0f) {
            if (cameNearAt == 0) cameNearAt = t;
            if (t >= 16400) backWorst = std::max(backWorst, lag);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GT(nearCount, 0);
    ASSERT_GT(farCount, 0);
    ASSERT_GT(cameNearAt, 0u);
    const float nearMean = nearSum / static_cast<float>(nearCount);
    const float farMean = farSum / static_cast<float>(farCount);
    std::printf("lag near mean %.2f worst %.2f, far mean %.2f worst %.2f, back near worst %.2f cells\n", nearMean,
                nearWorst, farMean, farWorst, backWorst);
    EXPECT_LT(nearWorst, 1.5f);
    EXPECT_LT(farWorst, 6.0f);
    EXPECT_GT(farMean, nearMean) << "far poses come less often";
    EXPECT_LT(backWorst, 1.5f) << "followed closely again once near";
}

}  // namespace
