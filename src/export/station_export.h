#pragma once
// The station's merged log for the exports: the copy of the station's stream kept beside this
// position's log, folded as the positions fold it, with this position's QSOs as its own log
// has them and those the copy lacks at the end, as the live view shows them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/options.h"
#include "platform/platform.h"

namespace kelp::exports {

struct StationLog {
    std::string text;                        // the own log's head, then one line per QSO
    std::string frequencies;                 // one line per QSO, as the frequency side file
    std::vector<std::string> periodMarks;    // one per QSO: the positions' new periods
    std::vector<std::string> portableNotes;  // one per QSO: what the portable rule learned
    std::vector<int> positionOfLine;         // by 1-based line number of `text`; 0: no QSO
    std::vector<std::uint16_t> serials;      // the serial each QSO sent
    std::vector<std::string> refused;        // "1-99: of another station", each event once
};

struct OwnLogFiles {
    std::string_view log, ids, frequencies;  // the texts of "<base>.log", ".qid", ".frq"
    std::string_view portable;               // and of ".prt"
};

// The merged log of the station `station` (its name, the own call) seen from `position`.
StationLog MergeStationLog(const OwnLogFiles& own, std::string_view copy, std::string_view station,
                           int position, int fallbackYear);

// The name of the station's copy of the stream beside a log: "<base>.stn".
std::string StationCopyOfLog(const std::string& logName);

// Reads the own log, its side files and the copy beside `logName` and merges them. Empty on
// success; else what is missing or wrong, and nothing is to be written.
std::string ReadStationLog(platform::Files& files, const std::string& logName,
                           const link::StationOptions& options, int fallbackYear, StationLog& out);

}  // namespace kelp::exports
