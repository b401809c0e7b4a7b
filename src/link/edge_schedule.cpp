/*
 * Computes when each key edge should be applied and records when it really was, so the lateness of
 * one edge shapes the aim of the next.
 */
#include "link/edge_schedule.h"

#include <algorithm>

namespace kelp::link {

std::int64_t EdgeSchedule::AimFor(const KeyEdge& edge) const {
    if (edge.pttRises) return edge.atUs;
    const std::int64_t aim = edge.atUs + shiftUs_;
    if (!down_ || edge.keyDown) return aim;
    // With no shift, a key-down due at 1000 but applied at 1300 makes a key-up due at 61000 aim at
    // 61300.
    return std::max(aim, downAppliedUs_ + (edge.atUs - downIdealUs_));
}

void EdgeSchedule::Applied(const KeyEdge& edge, std::int64_t appliedUs) {
    if (edge.pttRises) shiftUs_ = std::max<std::int64_t>(0, appliedUs - edge.atUs);
    down_ = edge.keyDown;
    if (edge.keyDown) {
        downIdealUs_ = edge.atUs;
        downAppliedUs_ = appliedUs;
    }
}

std::size_t KeptWhenStopping(const std::deque<KeyEdge>& waiting, bool keyIsDown,
                             std::int64_t nowUs) {
    std::size_t kept = 0;
    while (kept < waiting.size() && waiting[kept].atUs <= nowUs)
        keyIsDown = waiting[kept++].keyDown;
    if (keyIsDown && kept < waiting.size() && !waiting[kept].keyDown) ++kept;
    return kept;
}

}  // namespace kelp::link
