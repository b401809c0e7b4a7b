/*
 * Collects the long gaps between neighbouring QSOs as pointers into the caller's vector and
 * subtracts them from the whole span to get the operating time.
 */
#include "export/off_times.h"

namespace kelp::exports {

std::vector<OffTime> OffTimes(const std::vector<ExportQso>& qsos, int minMinutes) {
    std::vector<OffTime> out;
    for (std::size_t i = 1; i < qsos.size(); ++i) {
        // The pointers hold only while `qsos` is neither changed nor destroyed.
        const OffTime gap{&qsos[i - 1], &qsos[i]};
        if (gap.Minutes() >= minMinutes) out.push_back(gap);
    }
    return out;
}

std::int64_t OperatingMinutes(const std::vector<ExportQso>& qsos,
                              const std::vector<OffTime>& offTimes) {
    if (qsos.empty()) return 0;
    // The off-times must come from these same QSOs: first at minute 100, last at 400 and one break
    // of 90 give 210.
    std::int64_t minutes = qsos.back().Minute() - qsos.front().Minute();
    for (const OffTime& off : offTimes) minutes -= off.Minutes();
    return minutes;
}

}  // namespace kelp::exports
