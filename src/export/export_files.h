#pragma once
// Writing the exports beside the log: `<call>.cbr`, `<call>.adi`, `<call>.sum` and the report
// `<call>.html`, each to a
// temporary file renamed over its name. Every text is made before the first is written, so a
// problem writes nothing.
#include <optional>
#include <string>
#include <vector>

#include "export/export_log.h"
#include "export/station_export.h"
#include "link/options.h"
#include "platform/platform.h"

namespace kelp::exports {

enum class ExportKind { kCabrillo, kAdif, kSummary, kReport };

struct ExportRequest {
    std::string logName;  // the log, "UA3ABC.log"; the exports take its name with their extension
    std::vector<ExportKind> kinds;
    link::ExportOptions exports;
    link::CabrilloOptions cabrillo;
    std::string version;
    platform::DateTime now;  // UTC, for the ADIF header
    // The points row to score with; unset: the row of the own zone (the first digit of the
    // log's sent exchange) in Points.lst beside the log, or the built-in one. The exceptions
    // come from Exceptions.lst and what the portable rule learned from `<call>.prt`, beside
    // the log, when they are there, and the period marks from `<call>.per`.
    std::optional<rules::QsoPointsRow> points;
    // Set: the station's merged log in place of the log's own text and side files, written as
    // "<base>-station" with the extension, each QSO with its position.
    const StationLog* station = nullptr;
};

struct ExportOutcome {
    std::vector<std::string> written;   // the names written, in the order of `kinds`
    std::vector<std::string> warnings;  // "UA3ABC.log line 27: ..."
    std::string problem;                // set: nothing was written
};

// The name of an export beside the log: the log's name without ".log", then the extension.
std::string ExportName(const std::string& logName, ExportKind kind);

ExportOutcome WriteExports(platform::Files& files, const ExportRequest& request);

// The program's version, as CREATED-BY and PROGRAMVERSION give it.
std::string_view ProgramVersion();

// The exports of the log as a confirmed quit writes them, after the score table: the
// settings from Options.ini (`at_quit = no` writes nothing; `report = no` leaves out the
// report), the QSOs scored with the run's points row. The text to report when
// something went wrong (an option, a problem of the log), empty when all is well.
std::string ExportAtQuit(platform::Files& files, const std::string& logName,
                         const platform::DateTime& now, const rules::QsoPointsRow& points);

}  // namespace kelp::exports
