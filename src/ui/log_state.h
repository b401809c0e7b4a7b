#pragma once
// The log records: the in-memory list of logged QSOs, the award texts of the QSO being logged,
// the previous QSO's band, the QSO kept for undelete and how far the log file is behind the list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bounded_text.h"
#include "rules/worked.h"

namespace kelp::ui {

// A side file: a file beside the log, "<base>.<extension>", holding what a QSO line has no
// column for, one line per QSO line of the log in the same order ("" where a QSO has nothing
// to keep). `lines` runs parallel to the QSO list.
struct SideFile {
    std::string extension;
    std::vector<std::string> lines;
    std::string deleted;  // the line of the QSO kept for undelete
    bool stale = false;   // a write failed: the next one writes the file whole
};

// A change to the log, for the programs that follow it (the station's other positions, the
// broadcasts to the station's other programs). The log procedures queue one per change while
// something follows the log; the operating loop takes them.
struct LogChange {
    enum class Kind : std::uint8_t { Logged, Replaced, Deleted, Undeleted };
    Kind kind = Kind::Logged;
    std::size_t index = 0;  // the QSO's place in the list (0-based), before a delete
    std::string id;         // the QSO's id, the same across edits, delete and undelete
    std::string record;     // the QSO list record as it now stands; the removed one for Deleted
    std::string before;     // Replaced: the record as it stood before the edit
};

struct LogState {
    // One record per QSO, at most 53 characters, laid out as the QSO list record. No ceiling.
    std::vector<std::string> QsoList;
    // QSO points, QRA points, zone points, oblast code of the QSO being scored.
    rules::PointTexts PointTexts;
    std::uint8_t LastBand = 0;  // 0 = none
    std::string DeletedQso;     // empty = nothing to undelete
    // QSOs at the end of the list that the log file lacks (a write failed); written again at
    // each later QSO and each clock second until the file holds them.
    std::size_t Behind = 0;
    // The file is gone from its name, or could not be written whole: only a whole-log write
    // makes it good, never an append.
    bool WholeLogDue = false;
    std::int64_t RetrySecond = -1;  // the monotonic second of the last attempt
    // What the portable rule learned with each QSO ("<cut call> <oblast>"), in "<base>.prt".
    SideFile Portable{"prt", {}, {}, false};
    // The radio's frequency of each QSO in Hz ("" when not known), in "<base>.frq"; the top
    // layer puts the frequency of the QSO being logged in QsoFrequency.
    SideFile Frequency{"frq", {}, {}, false};
    std::string QsoFrequency;
    // The operator's period decisions, one mark per QSO (rules/periods.h), in "<base>.per".
    SideFile Periods{"per", {}, {}, false};
    // A new period was started (Alt+P, the NEW PERIOD question) since the last QSO was logged.
    bool PeriodStarted = false;
    // Something follows the log's changes: each QSO gets an id, kept in "<base>.qid", and each
    // change is queued in Changes. Off, no id is made, no file is written, nothing is queued.
    bool FollowChanges = false;
    SideFile Ids{"qid", {}, {}, false};
    std::vector<LogChange> Changes;
    std::uint64_t LastQsoId = 0;  // the highest id given out or read; 0: not yet known

    std::size_t QsoCount() const { return QsoList.size(); }
};

}  // namespace kelp::ui
