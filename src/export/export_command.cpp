/*
 * Turns the words after `kelp export` and `kelp report` into a request for one kind of export, and
 * its outcome into an exit code with texts. Both commands take off a leading station flag, check
 * the word count and then meet in RunKind, so a wrong command line is answered before any file is
 * read. RunKind settles the log name first, then the options and, if asked, the merged station
 * log, and hands them all to WriteExports.
 */
#include "export/export_command.h"

#include "export/export_files.h"
#include "link/options.h"
#include "log/log_file.h"

namespace kelp::exports {

namespace {

struct KindName {
    std::string_view name;
    ExportKind kind;
};
// The report has no row, so `kelp export report` is answered as an unknown word; RunReportCommand
// asks for that kind directly.
constexpr KindName kKinds[] = {{"cabrillo", ExportKind::kCabrillo},
                               {"adif", ExportKind::kAdif},
                               {"summary", ExportKind::kSummary}};

constexpr const char* kUsage = "Usage: kelp export [--station] cabrillo|adif|summary [LOG]\n";
constexpr std::string_view kStationFlag = "--station";
constexpr const char* kReportUsage = "Usage: kelp report [--station] [LOG]\n";

}  // namespace

std::string DefaultLogName(platform::Files& files, std::string& problem) {
    std::string text;
    if (int error = files.ReadAll("KELP.ini", text)) {
        problem = "KELP.ini: cannot read: " + platform::ErrorText(error) +
                  " (name the log: kelp export cabrillo LOG)";
        return {};
    }
    const std::vector<std::string> lines = platform::SplitLines(text);
    if (lines.empty() || lines[0].size() <= 2) {
        problem = "KELP.ini line 1: no own call (name the log: kelp export cabrillo LOG)";
        return {};
    }
    // BaseOf in export_files.cpp takes this ending off again to name the exports and the files
    // beside the log.
    return log::LogBaseNameOfCall(std::string_view(lines[0]).substr(0, 10)) + ".log";
}

namespace {

// One kind written for the log named on the command line, or the own call's.
CommandResult RunKind(platform::Files& files, const platform::DateTime& now, ExportKind kind,
                      const std::vector<std::string>& logArgument, const std::string& version,
                      bool station = false) {
    CommandResult result;
    ExportRequest request;
    request.kinds = {kind};
    request.version = version;
    request.now = now;
    if (!logArgument.empty()) {
        request.logName = logArgument[0];
    } else {
        std::string problem;
        request.logName = DefaultLogName(files, problem);
        // A name that was found ends in ".log", so an empty one can only mean failure, with the
        // reason in `problem`.
        if (request.logName.empty()) {
            result.code = 1;
            result.err = "kelp: " + problem + "\n";
            return result;
        }
    }
    const link::Options options = link::ReadOptions(files);
    // Option problems are told but do not stop the export; the code stays 0 unless a later step
    // fails.
    for (const std::string& problem : options.problems) result.err += "kelp: " + problem + "\n";
    request.exports = options.exports;
    request.cabrillo = options.cabrillo;
    // Declared outside the `if` because the request keeps a pointer to it, which WriteExports
    // still reads.
    StationLog merged;
    if (station) {
        const std::string problem =
            ReadStationLog(files, request.logName, options.station, now.year, merged);
        if (!problem.empty()) {
            result.code = 1;
            result.err += "kelp: " + problem + "; nothing written\n";
            return result;
        }
        request.station = &merged;
    }

    const ExportOutcome outcome = WriteExports(files, request);
    for (const std::string& warning : outcome.warnings)
        result.err += "kelp: warning: " + warning + "\n";
    // The request holds a single kind, so after a failed write there is no other export that did
    // get written.
    if (!outcome.problem.empty()) {
        result.code = 1;
        result.err += "kelp: " + outcome.problem + "; nothing written\n";
        return result;
    }
    for (const std::string& name : outcome.written) result.out += name + "\n";
    return result;
}

}  // namespace

CommandResult RunExportCommand(platform::Files& files, const platform::DateTime& now,
                               const std::vector<std::string>& given, const std::string& version) {
    // `--station` first: the station's merged log in place of this position's own.
    const bool station = !given.empty() && given[0] == kStationFlag;
    // The flag counts only as the first word: `--station adif X.log` leaves {adif, X.log}. The
    // offset of 1 is used only when that word exists.
    const std::vector<std::string> args(given.begin() + (station ? 1 : 0), given.end());
    const KindName* chosen = nullptr;
    if (!args.empty())
        for (const KindName& k : kKinds)
            if (k.name == args[0]) chosen = &k;
    if (chosen == nullptr || args.size() > 2) {
        CommandResult result;
        result.code = 2;
        result.err = kUsage;
        // A word that is no export is named, with the ones there are.
        if (!args.empty() && chosen == nullptr)
            result.err = "kelp: \"" + args[0] +
                         "\" is no export; the exports are cabrillo, adif and summary\n" + kUsage;
        return result;
    }
    // `chosen` is set only when args[0] exists, so begin() + 1 is valid; without a LOG the range
    // is empty and RunKind turns to KELP.ini.
    return RunKind(files, now, chosen->kind, {args.begin() + 1, args.end()}, version, station);
}

CommandResult RunReportCommand(platform::Files& files, const platform::DateTime& now,
                               const std::vector<std::string>& given, const std::string& version) {
    const bool station = !given.empty() && given[0] == kStationFlag;
    const std::vector<std::string> args(given.begin() + (station ? 1 : 0), given.end());
    // There is no kind word here, so the one word allowed is the log.
    if (args.size() > 1) {
        CommandResult result;
        result.code = 2;
        result.err = kReportUsage;
        return result;
    }
    return RunKind(files, now, ExportKind::kReport, args, version, station);
}

}  // namespace kelp::exports
