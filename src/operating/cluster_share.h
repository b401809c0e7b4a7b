#pragma once
// The DX cluster shared through the station's engine: each spot a position's feed brings is
// handed to every other position, so every band map holds the same spots (one per call, merged
// as the position's own), and a position without a feed of its own posts its spots through the
// feed of the lowest-numbered position whose node is connected, so the node gets each once.
// The texts travel as plain shared messages beside the station's stream ("spot <line>",
// "feed up|down" every few seconds, "post <position> <line>"); a malformed one is dropped.
// Without the station's engine none of this does anything.
#include <string>

#include "ui/program.h"

namespace kelp::operating {

// At the cluster's start: with the station's engine the spots are shared; true when this
// position then shows the shared spots without a feed of its own.
bool StartClusterSharing(Program& p);
// A spot line this position's feed brought, for the other positions.
void ShareSpotLine(Program& p, const std::string& line);
// Between keys: takes what the other positions shared and tells whether this feed is up.
void ClusterShareTick(Program& p);
// The position whose feed posts for this one: its own (this position's number) while its node
// is connected, else the lowest-numbered other one heard up lately; 0 when there is none.
int PostingFeed(Program& p);
// Sends a spot line to the node through the posting feed; false when there is none.
bool SendSpotLine(Program& p, const std::string& line);

}  // namespace kelp::operating
