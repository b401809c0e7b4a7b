#pragma once
// The DX cluster on the main screen: the link started from Options.ini's [cluster] section,
// the lines it brings taken between keys (spots into the band map, the rest kept for a look),
// the band map redrawn as spots come and go, and a mark on the top row (columns 63..66, in the
// blank between the title and the help hint; 55..58 at a multi-operator station, whose own
// mark stands at 60..66): "CLU" while the node is connected, "CLU?" while
// not. Without a [cluster] section none of this does anything.
#include <string>

#include "ui/program.h"

namespace kelp::operating {

// At the end of start-up, with the own call known: starts the link.
void StartCluster(Program& p);
// Between keys on the main screen: takes what the link brought and redraws what changed.
void ClusterTick(Program& p);
// Takes one line from the node: a spot goes into the band map (and to the queue of spots
// received), any other line to the cluster lines.
void TakeClusterLine(Program& p, const std::string& line);

}  // namespace kelp::operating
