#pragma once
// The report's pictures, each one inline SVG: QSOs per clock hour stacked by band, QSOs per
// 10 minutes, the score over time by kind of points, the RF zones of a period, the oblasts,
// and the QSOs per position. Elements carry their numbers as data- attributes and titles.
#include <string>
#include <vector>

#include "export/off_times.h"
#include "export/report_numbers.h"

namespace kelp::exports {

// Periods and off-times are marked on the time axis of the first three.
std::string HoursChart(const ReportNumbers& n, const std::vector<OffTime>& offTimes);
std::string RateChart(const ReportNumbers& n, const std::vector<OffTime>& offTimes);
std::string ScoreChart(const ReportNumbers& n, const std::vector<OffTime>& offTimes);
std::string ZonesChart(int period, const ZoneGrid& grid);
std::string OblastsChart(const ReportNumbers& n);
std::string PositionsChart(const ReportNumbers& n);

// The short band names: "1.8", "3.5", "7", "14", "21", "28" for 1..6.
std::string_view ShortBand(int band);

}  // namespace kelp::exports
