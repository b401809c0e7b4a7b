#pragma once
// The plain-text summary beside the exports: QSOs and points per band and period, the
// multipliers, the claimed score, the operating time and the off-times, and the warnings of
// the export.
#include <cstdint>
#include <string>
#include <vector>

#include "export/export_log.h"
#include "export/off_times.h"

namespace kelp::exports {

std::string SummaryText(const ExportLog& log, const std::vector<OffTime>& offTimes,
                        int minOffMinutes, const std::vector<std::string>& warnings);

// The station's part of a merged log's summary, after the rest: QSOs and points per position,
// and the holes in the station's sequence of serials (`serials`: the one each QSO sent).
std::string StationSummaryText(const ExportLog& log, const std::vector<std::uint16_t>& serials);

}  // namespace kelp::exports
