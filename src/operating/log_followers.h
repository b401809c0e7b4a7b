#pragma once
// The programs that follow the log's changes get them here, once per turn of the main loop:
// the queued changes are taken in order and handed to every follower that is set up.
#include "ui/program.h"

namespace kelp::operating {

void FollowLog(Program& p);

}  // namespace kelp::operating
