#pragma once
// The steps the start-up replay of the log and the rewrite share: reading the hour of a
// logged QSO, starting a period or an hour, and counting band changes.
#include <string_view>

#include "console/program.h"

namespace kelp::log {

// The number in an hour text (leading blanks skipped); 0 when it is not a number.
int HourValue(std::string_view text);
// A new hour restarts the band-change count; an hour lower than the last starts a period.
void TakeReplayedHour(Program& p, int hour);
// A QSO on another band than the one before counts as a band change.
void CountReplayedBand(Program& p, int band);

}  // namespace kelp::log
