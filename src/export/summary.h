#pragma once
// The plain-text summary beside the exports: QSOs and points per band and period, the
// multipliers, the claimed score, the operating time and the off-times, and the warnings of
// the export.
#include <string>
#include <vector>

#include "export/export_log.h"
#include "export/off_times.h"

namespace kelp::exports {

std::string SummaryText(const ExportLog& log, const std::vector<OffTime>& offTimes,
                        int minOffMinutes, const std::vector<std::string>& warnings);

}  // namespace kelp::exports
