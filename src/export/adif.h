#pragma once
// The ADIF 3.1 (ADI) form of the log: a text line, the header fields, and one record per
// logged QSO, ASCII only.
#include <string>
#include <string_view>

#include "export/cabrillo.h"
#include "export/export_log.h"
#include "platform/platform.h"

namespace kelp::exports {

// `contestId` is the Cabrillo CONTEST value; `created` the moment of the export (UTC).
std::string AdifText(const ExportLog& log, std::string_view contestId, std::string_view version,
                     const platform::DateTime& created, Report& report);

}  // namespace kelp::exports
