/*
 * Carries the hour, period and band-change state from one replayed QSO to the next; a QSO's hour
 * is taken before its band is counted.
 */
#include "log/replay_steps.h"

#include "rules/periods.h"
#include "scoring/worked.h"

namespace kelp::log {

bool TakeReplayedHour(Program& p, int hour) {
    if (hour == p.time.LastHour) return false;
    const bool back = hour < p.time.LastHour;
    p.time.LastHour = hour;
    p.log.LastBand = 0;
    // With the last band cleared, the hour's first QSO brings this to 0.
    p.scoring.BandChanges = -1;
    return back;
}

void StartReplayedPeriods(Program& p, std::string_view mark, int& hoursBack) {
    if (rules::PeriodsBefore(mark, hoursBack) > 0) scoring::PeriodReset(p, false);
    hoursBack = 0;
}

void CountReplayedBand(Program& p, int band) {
    if (band != p.log.LastBand) ++p.scoring.BandChanges;
    p.log.LastBand = static_cast<std::uint8_t>(band);
}

}  // namespace kelp::log
