#pragma once
// The programs that follow the log's changes and the cluster's spots: once per turn of the main
// loop what was queued is taken, and each item, in order, goes to every follower that is
// configured.
#include "ui/program.h"

namespace kelp::operating {

void FollowLog(Program& p);
// The spots the cluster node sent since the last turn.
void FollowSpots(Program& p);

}  // namespace kelp::operating
