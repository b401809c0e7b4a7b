#pragma once
// `kelp export cabrillo|adif|summary [LOG]` and `kelp report [LOG]`: one export of a log in
// the contest folder, or its report, from the command line.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kelp::exports {

struct CommandResult {
    int code = 0;     // 0: written; 1: a problem, nothing written; 2: a wrong command line
    std::string out;  // the path written
    std::string err;  // warnings and problems, one a line
};

// `args` are the words after "export". Without a LOG the log is the own call's from KELP.ini.
// With "--station" first, the station's merged log beside it (export/station_export.h).
CommandResult RunExportCommand(platform::Files& files, const platform::DateTime& now,
                               const std::vector<std::string>& args, const std::string& version);

// `args` are the words after "report": the log, or none for the own call's; "--station" first:
// the station's merged log, each QSO with its position.
CommandResult RunReportCommand(platform::Files& files, const platform::DateTime& now,
                               const std::vector<std::string>& args, const std::string& version);

// The log of the own call in KELP.ini (its first line, when longer than 2 characters, cut to
// 10), named by the log's file-name rule; empty with a problem when there is none.
std::string DefaultLogName(platform::Files& files, std::string& problem);

}  // namespace kelp::exports
