#include "log/replay_steps.h"

#include "scoring/worked.h"

namespace kelp::log {

int HourValue(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

void TakeReplayedHour(Program& p, int hour) {
    if (hour == p.time.LastHour) return;
    if (hour < p.time.LastHour) scoring::PeriodReset(p, false);
    p.time.LastHour = hour;
    p.log.LastBand = 0;
    p.scoring.BandChanges = -1;
}

void CountReplayedBand(Program& p, int band) {
    if (band != p.log.LastBand) ++p.scoring.BandChanges;
    p.log.LastBand = static_cast<std::uint8_t>(band);
}

}  // namespace kelp::log
