#pragma once
// The cluster's keys on the main screen; each does nothing without a [cluster] section.
//   Alt+M            the band map in the oblast list's place, or the oblast list back
//   Ctrl+Up/Down     grab the next spot above or below the radio (or the last grabbed spot)
//   Alt+G            grab the spot whose call holds what the call field holds
//   Alt+R            post a spot, "DX <kHz> <call>", edited on the prompt row first
//   Alt+F            the last cluster lines that were not spots, until a key
#include "ui/program.h"

namespace kelp::operating {

bool ClusterKeysWork(const Program& p);
void ToggleBandMap(Program& p);
void GrabSpot(Program& p, bool up);
void GrabSpotOfCall(Program& p);
void PostSpot(Program& p);
void ShowClusterLinesUntilKey(Program& p);

}  // namespace kelp::operating
