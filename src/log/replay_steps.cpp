/*
 * Keeps the hour, last band and band-change count in step while logged QSOs are replayed.
 */
#include "log/replay_steps.h"

#include "scoring/worked.h"

namespace kelp::log {

void TakeReplayedHour(Program& p, int hour) {
    if (hour == p.time.LastHour) return;
    if (hour < p.time.LastHour) scoring::PeriodReset(p, false);
    p.time.LastHour = hour;
    // The hour's first QSO on a nonzero band only lifts -1 to 0.
    p.log.LastBand = 0;
    p.scoring.BandChanges = -1;
}

void CountReplayedBand(Program& p, int band) {
    if (band != p.log.LastBand) ++p.scoring.BandChanges;
    p.log.LastBand = static_cast<std::uint8_t>(band);
}

}  // namespace kelp::log
