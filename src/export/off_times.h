#pragma once
// The breaks in the operating: gaps between two QSOs, in time order, of at least a given
// number of minutes.
#include <cstdint>
#include <string>
#include <vector>

#include "export/export_log.h"

namespace kelp::exports {

struct OffTime {
    const ExportQso* before = nullptr;  // the last QSO before the break
    const ExportQso* after = nullptr;   // the first QSO after it
    std::int64_t Minutes() const { return after->Minute() - before->Minute(); }
};

std::vector<OffTime> OffTimes(const std::vector<ExportQso>& qsos, int minMinutes);
// From the first to the last QSO, less the off-times.
std::int64_t OperatingMinutes(const std::vector<ExportQso>& qsos,
                              const std::vector<OffTime>& offTimes);

}  // namespace kelp::exports
