/*
 * A mark overrides the hours when periods are counted, and is written only where the two disagree.
 */
#include "rules/periods.h"

namespace kelp::rules {

int PeriodsBefore(std::string_view mark, int hoursBack) {
    // Even two steps back count as one period here.
    if (mark == kNewPeriodMark) return 1;
    if (mark == kSamePeriodMark) return 0;
    return hoursBack;
}

std::string PeriodMark(bool periodStarted, bool hourWentBack) {
    if (periodStarted == hourWentBack) return {};
    return std::string(periodStarted ? kNewPeriodMark : kSamePeriodMark);
}

}  // namespace kelp::rules
