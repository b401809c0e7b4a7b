#include "operating/log_followers.h"

#include <utility>
#include <vector>

#include "operating/station_follow.h"

namespace kelp::operating {

void FollowLog(Program& p) {
    if (p.log.Changes.empty()) return;
    std::vector<ui::LogChange> changes;
    std::swap(changes, p.log.Changes);
    for (const ui::LogChange& change : changes) {
        if (p.station.Active) PublishLogChange(p, change);
    }
}

}  // namespace kelp::operating
