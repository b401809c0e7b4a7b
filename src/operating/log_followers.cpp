#include "operating/log_followers.h"

#include <utility>
#include <vector>

#include "operating/broadcasts.h"

namespace kelp::operating {

void FollowLog(Program& p) {
    if (p.log.Changes.empty()) return;
    std::vector<ui::LogChange> changes;
    changes.swap(p.log.Changes);
    for (const ui::LogChange& change : changes) BroadcastLogChange(p, change);
}

}  // namespace kelp::operating
