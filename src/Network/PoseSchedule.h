// Which players' poses go to which player, and when. Sending every pose to
// every player ten times a second grows with the square of the players and
// fills a full server's lines; a player needs near players' moves often and
// far ones rarely. So a pose goes to a player when it changed and its
// interval (by the distance between the two) has passed since it last went
// there, and an unchanged one only as a rare refresh, since poses travel
// unreliably and a lost one must not leave a stale figure for ever.
#pragma once

#include <cstdint>
#include <vector>

#include "Core/Vec.h"
#include "Network/NetProtocol.h"

namespace kw {

// How often a pose goes out, by the distance in cells between the two
// players: up to each distance, the interval in milliseconds.
struct PoseTier {
    float upToCells;
    uint32_t everyMs;
};
inline constexpr PoseTier POSE_TIERS[] = {{16.0f, 100}, {32.0f, 250}, {64.0f, 500}};
// Beyond the last tier.
constexpr uint32_t FAR_POSE_EVERY_MS = 1000;
// An unchanged pose goes again this often.
constexpr uint32_t POSE_REFRESH_MS = 2000;
// A call may come up to this early for an interval: the server's ticks are
// 50 ms apart, so a 100 ms interval must hold at the second tick.
constexpr uint32_t POSE_SLACK_MS = 30;

// The interval for a distance.
uint32_t poseIntervalMs(float distanceCells);

// A player whose pose may go out: its id, its pose as the wire carries it,
// and where it stands.
struct PoseSubject {
    PlayerPose pose;
    Vec3 at;
};

class PoseSchedule {
public:
    // The poses due to the player `to` (standing at `at`) now, among the
    // subjects (its own skipped); remembers them as sent.
    std::vector<PlayerPose> due(uint8_t to, const Vec3& at, const std::vector<PoseSubject>& subjects, uint32_t now);
    // A player left (or its id is reused): nothing was sent to or of it.
    void forget(uint8_t id);

private:
    struct Sent {
        bool ever = false;
        uint32_t at = 0;
        PlayerPose pose;
    };
    // [to][of], grown as ids come.
    std::vector<std::vector<Sent>> sent;
};

}  // namespace kw
