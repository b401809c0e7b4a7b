#pragma once
// The log records: the in-memory list of logged QSOs, the award texts of the QSO being logged,
// the previous QSO's band, the QSO kept for undelete and the append-failure state.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bounded_text.h"

namespace kelp::log {

// A side file: a file beside the log, "<base>.<extension>", holding what a QSO line has no
// column for, one line per QSO line of the log in the same order ("" where a QSO has nothing
// to keep). `lines` runs parallel to the QSO list.
struct SideFile {
    std::string extension;
    std::vector<std::string> lines;
    std::string deleted;  // the line of the QSO kept for undelete
    bool stale = false;   // a write failed: the next one writes the file whole
};

struct LogState {
    // One record per QSO, at most 53 characters, laid out as the QSO list record. No ceiling.
    std::vector<std::string> QsoList;
    // QSO points, QRA points, zone points, oblast code of the QSO being scored.
    std::array<BoundedText<2>, 4> PointTexts;
    std::uint8_t LastBand = 0;  // 0 = none
    std::string DeletedQso;     // empty = nothing to undelete
    // Set when appending a QSO line failed; the next append or rewrite carries the QSO.
    bool AppendFailed = false;
    // What the portable rule learned with each QSO ("<cut call> <oblast>"), in "<base>.prt".
    SideFile Portable{"prt", {}, {}, false};

    std::size_t QsoCount() const { return QsoList.size(); }
};

}  // namespace kelp::log
