/*
 * Makes the requested exports of one log and writes them under names derived from the log's.
 * WriteExports gathers the log text, frequencies and scoring tables, from disk or from a merged
 * station log, parses them into one ExportLog, and checks it. It then builds all texts in memory
 * before the first write, so a problem in the data leaves the existing exports as they were. The
 * summary and the report are filled in a second pass because they show the warnings collected by
 * then. ExportAtQuit runs the same path with the settings of Options.ini and returns only text to
 * show.
 */
#include "export/export_files.h"

#include <utility>

#include "export/adif.h"
#include "export/cabrillo.h"
#include "export/export_log.h"
#include "export/off_times.h"
#include "export/report.h"
#include "export/summary.h"

namespace kelp::exports {

namespace {

// ExportName indexes this by the numeric value of ExportKind, so the order must follow the
// enumerators, and a new kind needs its entry here.
constexpr std::string_view kExtensions[] = {".cbr", ".adi", ".sum", ".html"};

// "UA3ABC.log" gives "UA3ABC". The comparison is case-sensitive, and a name without the ending, or
// one that is nothing but ".log", comes back whole.
std::string BaseOf(const std::string& logName) {
    const std::string_view ending = ".log";
    if (logName.size() > ending.size() &&
        logName.compare(logName.size() - ending.size(), ending.size(), ending) == 0)
        return logName.substr(0, logName.size() - ending.size());
    return logName;
}

// The folder part of a name, "" for a name in the working folder.
std::string FolderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    // The slash is kept so a file name can be appended directly: "logs/UA3ABC.log" gives "logs/".
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// An optional data file beside the log: empty when it is not there; a problem when it is
// there and cannot be read.
bool ReadOptional(platform::Files& files, const std::string& name, std::string& text,
                  std::string& problem) {
    // Cleared first, so a missing file yields empty text whatever the caller passed in.
    text.clear();
    if (!files.Exists(name)) return true;
    if (int error = files.ReadAll(name, text)) {
        problem = name + ": cannot read: " + platform::ErrorText(error);
        return false;
    }
    return true;
}

// "UA3ABC.log line 27: ..." for a text that names a line, "UA3ABC.log: ..." for the rest.
std::string Named(const std::string& file, const std::string& text) {
    // rfind with position 0 can match only at the start, so "line " further inside a text does not
    // count.
    return file + (text.rfind("line ", 0) == 0 ? " " : ": ") + text;
}

}  // namespace

std::string_view ProgramVersion() {
    return KELP_VERSION;
}

// Returns what the user should be told, empty when there is nothing. Of the outcome only the
// problem is passed on, not the warnings.
std::string ExportAtQuit(platform::Files& files, const std::string& logName,
                         const platform::DateTime& now, const rules::QsoPointsRow& points) {
    const link::Options options = link::ReadOptions(files);
    std::string report;
    // Only what concerns the exports; the rest of the file is told by those who read it.
    for (const std::string& problem : options.problems)
        if (problem.find("[export]") != std::string::npos ||
            problem.find("[cabrillo]") != std::string::npos)
            report += "kelp: " + problem + "\n";
    // Tested after the loop above, so faulty export settings are told even when the exports at
    // quit are switched off.
    if (!options.exports.atQuit) return report;
    ExportRequest request;
    request.logName = logName;
    request.kinds = {ExportKind::kCabrillo, ExportKind::kAdif, ExportKind::kSummary};
    if (options.exports.report) request.kinds.push_back(ExportKind::kReport);
    request.exports = options.exports;
    request.cabrillo = options.cabrillo;
    request.version = ProgramVersion();
    request.now = now;
    // The caller's points take precedence in WriteExports over the row it would look up in
    // Points.lst.
    request.points = points;
    const ExportOutcome outcome = WriteExports(files, request);
    if (!outcome.problem.empty())
        report += "kelp: the exports were not written: " + outcome.problem + "\n";
    return report;
}

std::string ExportName(const std::string& logName, ExportKind kind) {
    return BaseOf(logName) + std::string(kExtensions[static_cast<int>(kind)]);
}

ExportOutcome WriteExports(platform::Files& files, const ExportRequest& request) {
    ExportOutcome outcome;
    const std::string& logName = request.logName;
    const StationLog* station = request.station;
    std::string logText, frequencies;
    std::string problem;
    // A merged log brings its own text and frequencies, so neither the log nor its .frq file is
    // read. Otherwise the log must be readable, while a missing .frq only leaves the frequencies
    // empty.
    if (station != nullptr) {
        logText = station->text;
        frequencies = station->frequencies;
    } else if (int error = files.ReadAll(logName, logText)) {
        outcome.problem = logName + ": cannot read: " + platform::ErrorText(error);
        return outcome;
    } else if (!ReadOptional(files, BaseOf(logName) + ".frq", frequencies, problem)) {
        outcome.problem = problem;
        return outcome;
    }
    ScoringTables tables;
    std::string points, exceptions, notes, marks;
    // The chain stops at the first file that fails, so `problem` names that one.
    if (!ReadOptional(files, FolderOf(logName) + "Points.lst", points, problem) ||
        !ReadOptional(files, FolderOf(logName) + "Exceptions.lst", exceptions, problem) ||
        !ReadOptional(files, BaseOf(logName) + ".prt", notes, problem) ||
        !ReadOptional(files, BaseOf(logName) + ".per", marks, problem)) {
        outcome.problem = problem;
        return outcome;
    }
    // Without points from the caller, the own zone found in the log's text picks the row of
    // Points.lst.
    tables.points =
        request.points ? *request.points : rules::QsoPointsOfZone(points, OwnZoneOfLog(logText));
    tables.exceptions = rules::ParseExceptions(exceptions);
    tables.portableNotes = platform::SplitLines(notes);
    tables.periodMarks = platform::SplitLines(marks);
    // The merged log: its periods are the ones the positions started, and what the portable
    // rule learned with each QSO comes with the QSO's event.
    if (station != nullptr) {
        tables.portableNotes = station->portableNotes;
        tables.periodMarks = station->periodMarks;
    }

    ExportLog log = ReadExportLog(logText, frequencies, tables, problem);
    // Every earlier failure has returned, so a problem set here comes from ReadExportLog.
    if (!problem.empty()) {
        outcome.problem = Named(logName, problem);
        return outcome;
    }
    // CabrilloText reads this flag to add the transmitter column and to enter the log as MULTI-OP.
    log.merged = station != nullptr;
    // The vector is indexed by the QSO's line number in the merged text. A line beyond its end
    // gets 0, for which AdifText writes no position field.
    if (station != nullptr)
        for (ExportQso& q : log.qsos)
            q.position =
                q.line < station->positionOfLine.size() ? station->positionOfLine[q.line] : 0;
    // "UA3ABC.log" becomes "UA3ABC-station.log", so the merged exports do not replace those of the
    // position's own log. The ending is kept for BaseOf to strip; messages go on naming logName.
    const std::string outName = station != nullptr ? BaseOf(logName) + "-station.log" : logName;
    Report report;
    if (log.tornLine)
        report.warnings.push_back(
            "the last line was cut short by an interrupted write and is no QSO; it is left out");
    // The positions' QSOs interleave in the stream; only a log of one position is told.
    if (log.reordered && station == nullptr)
        report.warnings.push_back(
            "the QSOs are not in time order in the log (WRITELOG entry or edits); the exports "
            "list them in time order");
    // Both checks run before any text is made, and either can set the problem that ends the loop
    // below at its first kind.
    const std::string contest = ContestId(log, request.cabrillo, report);
    CheckExchanges(log, report);
    const std::vector<OffTime> offTimes = OffTimes(log.qsos, request.exports.minOffMinutes);

    // Holds one entry per requested kind in the same order, an empty text for the kinds made
    // later; the second pass relies on texts[i] belonging to request.kinds[i].
    std::vector<std::pair<std::string, std::string>> texts;
    for (ExportKind kind : request.kinds) {
        if (!report.problem.empty()) break;
        std::string text;
        switch (kind) {
            case ExportKind::kCabrillo:
                text = CabrilloText(log, request.cabrillo, offTimes, request.version, report);
                break;
            case ExportKind::kAdif:
                text = AdifText(log, contest, request.version, request.now, report);
                break;
            case ExportKind::kSummary:
            case ExportKind::kReport:
                break;  // made last, with every warning
        }
        texts.emplace_back(ExportName(outName, kind), std::move(text));
    }
    if (!report.problem.empty()) {
        outcome.problem = Named(logName, report.problem);
        return outcome;
    }
    // The warnings must be complete before the second pass, which hands outcome.warnings to
    // SummaryText and ReportHtml.
    for (const std::string& warning : report.warnings)
        outcome.warnings.push_back(Named(logName, warning));
    if (station != nullptr)
        for (const std::string& refused : station->refused)
            outcome.warnings.push_back(StationCopyOfLog(logName) + ": event " + refused +
                                       "; left out");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (request.kinds[i] == ExportKind::kSummary) {
            texts[i].second =
                SummaryText(log, offTimes, request.exports.minOffMinutes, outcome.warnings);
            if (station != nullptr) texts[i].second += StationSummaryText(log, station->serials);
        }
        if (request.kinds[i] == ExportKind::kReport)
            texts[i].second = ReportHtml(
                log, offTimes,
                {logName, request.version, request.exports.minOffMinutes, outcome.warnings});
    }
    // Files are replaced one after another. A failure ends the loop, and `written` then still
    // lists the names finished before it.
    for (const auto& [name, text] : texts) {
        if (int error = files.ReplaceAtomic(name, text)) {
            outcome.problem = name + ": cannot write: " + platform::ErrorText(error);
            return outcome;
        }
        outcome.written.push_back(name);
    }
    return outcome;
}

}  // namespace kelp::exports
