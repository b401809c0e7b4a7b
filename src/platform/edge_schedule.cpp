/*
 * Delays a key release by as much as its press was late, so the element keeps its length.
 */
#include "platform/edge_schedule.h"

#include <algorithm>

namespace kelp::platform {

std::int64_t EdgeSchedule::AimFor(const KeyEdge& edge) const {
    if (!down_ || edge.keyDown) return edge.atUs;
    // A press due at 1000 and applied at 1300 moves a release due at 5000 to 5300.
    return std::max(edge.atUs, downAppliedUs_ + (edge.atUs - downIdealUs_));
}

void EdgeSchedule::Applied(const KeyEdge& edge, std::int64_t appliedUs) {
    down_ = edge.keyDown;
    if (edge.keyDown) {
        downIdealUs_ = edge.atUs;
        downAppliedUs_ = appliedUs;
    }
}

}  // namespace kelp::platform
