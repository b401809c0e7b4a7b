#pragma once
// The Cabrillo 3.0 form of the log: the header tags from the log's header and Options.ini, the
// off-times, and one QSO line per logged QSO in one of two layouts.
#include <string>
#include <string_view>
#include <vector>

#include "export/export_log.h"
#include "export/off_times.h"
#include "link/options.h"

namespace kelp::exports {

struct Report {
    std::vector<std::string> warnings;  // "line 27: ..."; the export is written all the same
    std::string problem;                // set: the export is refused
};

// The CONTEST value: `[cabrillo] contest`, else the contest title with blanks as hyphens.
// Only A-Z, 0-9 and "-", at most 32 characters; anything else is a problem.
std::string ContestId(const ExportLog& log, const link::CabrilloOptions& options, Report& report);

// Checks every QSO before anything is written: the sent exchange must be the own zone and a
// serial (else a problem naming the line); a received exchange that does not split is a
// warning naming the line.
void CheckExchanges(const ExportLog& log, Report& report);

// The sent and received exchange as the two tokens of layout A ("2 001"); an exchange that
// does not split is kept as logged, with "-" for a missing part.
std::string ExchangeTokens(std::string_view exchange);

// The whole file, CR LF line ends.
std::string CabrilloText(const ExportLog& log, const link::CabrilloOptions& options,
                         const std::vector<OffTime>& offTimes, std::string_view version,
                         Report& report);

}  // namespace kelp::exports
