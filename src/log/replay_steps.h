#pragma once
// The steps the start-up replay of the log and the rewrite share: starting a period or an
// hour, and counting band changes.
#include <string_view>

#include "ui/program.h"

namespace kelp::log {

// A new hour restarts the band-change count. Whether the hour went back below the last.
bool TakeReplayedHour(Program& p, int hour);
// Just before a replayed QSO: the periods that begin at it, from its mark and the times the
// hour went back since the QSO before it (`hoursBack`, counted afresh from here).
void StartReplayedPeriods(Program& p, std::string_view mark, int& hoursBack);
// A QSO on another band than the one before counts as a band change.
void CountReplayedBand(Program& p, int band);

}  // namespace kelp::log
