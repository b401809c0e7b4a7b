#pragma once
// The steps the start-up replay of the log and the rewrite share: starting a period or an
// hour, and counting band changes.
#include <string_view>

#include "ui/program.h"

namespace kelp::log {

// A new hour restarts the band-change count; an hour lower than the last starts a period.
void TakeReplayedHour(Program& p, int hour);
// A QSO on another band than the one before counts as a band change.
void CountReplayedBand(Program& p, int band);

}  // namespace kelp::log
