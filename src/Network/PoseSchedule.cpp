/*
 * Decides per receiver which poses go out now, from a table of what was last sent to whom. due
 * both reads and updates that table, so a pose it returns counts as sent and the caller must send
 * it.
 */
#include "Network/PoseSchedule.h"

namespace kw {

namespace {

bool samePose(const PlayerPose& a, const PlayerPose& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.yaw == b.yaw && a.pitch == b.pitch;
}

}  // namespace

uint32_t poseIntervalMs(float distanceCells) {
    for (const PoseTier& t : POSE_TIERS) {
        // Each bound is inclusive: 16 cells gives 100 ms, 16.5 gives 250 ms.
        if (distanceCells <= t.upToCells) return t.everyMs;
    }
    return FAR_POSE_EVERY_MS;
}

std::vector<PlayerPose> PoseSchedule::due(uint8_t to, const Vec3& at, const std::vector<PoseSubject>& subjects,
                                          uint32_t now) {
    std::vector<PlayerPose> out;
    if (sent.size() <= to) sent.resize(static_cast<size_t>(to) + 1);
    std::vector<Sent>& row = sent[to];
    for (const PoseSubject& s : subjects) {
        const uint8_t of = s.pose.id;
        if (of == to) continue;
        if (row.size() <= of) row.resize(static_cast<size_t>(of) + 1);
        Sent& last = row[of];
        if (last.ever) {
            const uint32_t since = now - last.at;
            const bool changed = !samePose(last.pose, s.pose);
            const uint32_t every = changed ? poseIntervalMs((s.at - at).length()) : POSE_REFRESH_MS;
            // With a 100 ms interval, 50 ms gives 80 and waits, while 80 ms gives 110 and goes.
            if (since + POSE_SLACK_MS < every) continue;
        }
        last.ever = true;
        last.at = now;
        last.pose = s.pose;
        out.push_back(s.pose);
    }
    return out;
}

void PoseSchedule::forget(uint8_t id) {
    if (id < sent.size()) sent[id].clear();
    // Clears the column too, so a reused id is sent to everyone at once.
    for (std::vector<Sent>& row : sent) {
        if (id < row.size()) row[id] = Sent{};
    }
}

}  // namespace kw
