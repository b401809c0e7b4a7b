#pragma once
// Small stored logs for the loading tests: QSO lines in the file's columns and a header.
#include <string>
#include <vector>

#include "log/log_file.h"
#include "log/open_log.h"
#include "scoring/analysis.h"
#include "support/harness.h"

namespace kelp::testing::load_fixtures {

inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

inline std::string Pad(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// A stored QSO line in the file's columns, with made-up points (they are never read).
inline std::string Stored(const std::string& date, const std::string& band, const std::string& time,
                          const std::string& call, const std::string& sent, const std::string& rcvd,
                          const std::string& mode = "CW") {
    return Pad(date, 11) + "  " + Pad(band, 3) + "  " + mode + "  " + time + "  " + Pad(call, 10) +
           " " + Pad(sent, 5) + "  " + Pad(rcvd, 5) + "     99  10  50  XX";
}

inline const std::vector<std::string> kHeader = {
    "<START-OF-HEAD>",
    "Contest  : THE GRAND KELP CUP CW CONTEST",
    "Station  : UA1ABC",
    "Name     : Ivan Petrov",
    "<END-OF-HEAD>",
    std::string(72, '-'),
    "DATE        BAND MODE  UT    STATION    SENT   RCVD     QSO QRA ZONE OBL",
    std::string(56, ' ') + "pts pts  pts",
    std::string(72, '-'),
    "<START-OF-LOG>",
};

inline std::vector<std::string> WithHeader(std::vector<std::string> qsos) {
    std::vector<std::string> all = kHeader;
    all.insert(all.end(), qsos.begin(), qsos.end());
    return all;
}

// The file names of the own call used throughout.
inline std::string LogName() {
    TestProgram t;
    t.p().setup.OwnCall = "UA1ABC";
    return log::LogFileName(t.p());
}
inline std::string BakName() {
    TestProgram t;
    t.p().setup.OwnCall = "UA1ABC";
    return log::LogBaseName(t.p()) + ".bak";
}

// Starts a session on an existing log: the look-up, then the backup and the reload.
// The oblast tables are built before, as the start-up sequence does.
inline void StartSession(Program& p) {
    scoring::BuildOblastTables(p);
    p.setup.OwnCall = "UA1ABC";
    log::LookUpLog(p);
    log::OpenLogForSession(p);
}

}  // namespace kelp::testing::load_fixtures
