// The input as a log to export: read, scored, and made into Cabrillo (both layouts), ADIF,
// the summary and the report (which must never let the input open an element). The first line of
// the input is the frequency side file's one line.
#include <string>

#include "export/adif.h"
#include "export/cabrillo.h"
#include "export/export_log.h"
#include "export/off_times.h"
#include "export/report.h"
#include "export/summary.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace ex = kelp::exports;
    const std::string text(kelp::fuzz::AsText(data, size));
    const std::size_t end = text.find('\n');
    const std::string frequencies = end == std::string::npos ? std::string() : text.substr(0, end);
    std::string problem;
    const ex::ExportLog log = ex::ReadExportLog(text, frequencies, {}, problem);
    if (!problem.empty()) return 0;
    const auto offTimes = ex::OffTimes(log.qsos, 30);
    for (char layout : {'A', 'B'}) {
        kelp::link::CabrilloOptions options;
        options.layout = layout;
        ex::Report report;
        ex::CheckExchanges(log, report);
        ex::CabrilloText(log, options, offTimes, "fuzz", report);
    }
    ex::Report report;
    ex::AdifText(log, "KELP", "fuzz", {}, report);
    ex::SummaryText(log, offTimes, 30, report.warnings);
    const std::string html =
        ex::ReportHtml(log, offTimes, {"fuzz.log", "fuzz", 30, report.warnings});
    if (html.find("<script") != std::string::npos) __builtin_trap();
    return 0;
}
