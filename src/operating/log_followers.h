#pragma once
// The programs that follow the log's changes: once per turn of the main loop the queued
// changes are taken, and each, in order, goes to every follower that is configured.
#include "ui/program.h"

namespace kelp::operating {

void FollowLog(Program& p);

}  // namespace kelp::operating
