#pragma once
// The report after the contest: one self-contained HTML page (inline SVG and CSS, no script,
// nothing fetched) with the headline numbers, the pictures and the numbers of each picture.
// Readable in a light and a dark theme, printable on A4.
#include <string>
#include <string_view>
#include <vector>

#include "export/export_log.h"
#include "export/off_times.h"

namespace kelp::exports {

struct ReportPage {
    std::string_view logName;  // named in the footer
    std::string_view version;
    int minOffMinutes = 30;
    std::vector<std::string> warnings;  // listed under "Notes"
};

// The QSOs of `log` in time order (ReadExportLog); those with a position (a merged log of a
// multi-operator station) get the section per position.
std::string ReportHtml(const ExportLog& log, const std::vector<OffTime>& offTimes,
                       const ReportPage& page);

}  // namespace kelp::exports
