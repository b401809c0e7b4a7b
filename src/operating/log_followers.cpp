/*
 * Drains two queues oldest first: log changes go to the broadcasts and, with the station link
 * active, to the other positions; cluster spots go to the broadcasts alone.
 */
#include "operating/log_followers.h"

#include <utility>
#include <vector>

#include "operating/broadcasts.h"
#include "operating/station_follow.h"

namespace kelp::operating {

void FollowLog(Program& p) {
    if (p.log.Changes.empty()) return;
    // Swapped out first, so a change queued by a follower waits for the next call and cannot
    // disturb this loop.
    std::vector<ui::LogChange> changes;
    changes.swap(p.log.Changes);
    for (const ui::LogChange& change : changes) {
        BroadcastLogChange(p, change);
        if (p.station.Active) PublishLogChange(p, change);
    }
}

void FollowSpots(Program& p) {
    // Without a taker the queue keeps the latest spots, bounded.
    if (!p.broadcasts.Active) return;
    auto& received = p.cluster.Received;
    while (!received.empty()) {
        const link::Spot spot = std::move(received.front());
        received.pop_front();
        SpotReport report;
        report.call = spot.call;
        report.frequencyHz = spot.hz;
        report.spotter = spot.spotter;
        report.comment = spot.comment;
        // A negative minute leaves the report's time unset; 754 becomes 12:34.
        if (spot.minuteOfDay >= 0) {
            report.hour = spot.minuteOfDay / 60;
            report.minute = spot.minuteOfDay % 60;
        }
        BroadcastSpot(p, report);
    }
}

}  // namespace kelp::operating
